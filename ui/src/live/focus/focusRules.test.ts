import { describe, expect, it } from 'vitest';
import { nextBitrate, stepCamera, stillName, swipeStep } from './focusRules';

describe('bit rate', () => {
  it('two samples 5 s apart with 1,250,000 more bytes give 2 Mbit/s', () => {
    const first = nextBitrate(null, 1_000, 10_000);
    expect(first.bps).toBeNull();
    expect(nextBitrate(first.sample, 1_251_000, 15_000).bps).toBe(2_000_000);
  });

  it('a count that goes down gives none, and the next is measured from it', () => {
    const dropped = nextBitrate({ bytes: 9_000_000, at: 0 }, 100, 5_000);
    expect(dropped.bps).toBeNull();
    expect(nextBitrate(dropped.sample, 100 + 625_000, 10_000).bps).toBe(1_000_000);
    expect(nextBitrate({ bytes: 0, at: 5_000 }, 10, 5_000).bps).toBeNull();
  });
});

it.each([
  ['grid [B, D], D focused, right', 'D', ['B', 'D'], 1, 'B'],
  ['grid [B, D], B focused, left wraps', 'B', ['B', 'D'], -1, 'D'],
  ['only D shown: the full list', 'D', ['D'], 1, 'E'],
  ['focused not in the grid: the full list', 'A', ['B', 'D'], -1, 'E'],
] as const)('%s', (_, focused, shown, step, expected) => {
  expect(stepCamera(focused, shown, ['A', 'B', 'C', 'D', 'E'], step)).toBe(expected);
});

it.each([
  [-100, 10, 1],
  [100, -10, -1],
  [60, 100, 0],
  [-50, 0, 0],
  [-90, 50, 0],
])('a swipe of %i, %i steps %i', (dx, dy, step) => {
  expect(swipeStep(dx, dy)).toBe(step);
});

it('names a still after the camera and the local time, zero-padded', () => {
  expect(stillName('front_door', new Date(2026, 2, 4, 5, 6, 7).getTime())).toBe('front_door-20260304-050607.jpg');
});
