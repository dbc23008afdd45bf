// @vitest-environment node
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../../core/testing';
import { CoverageTimeline } from '../../../core/wasm';
import { MAX_SPAN_MS, MIN_SPAN_MS, pinchSpan, releaseSeek, stillTime, stripLayout, wheelSpan } from './geometry';

const NOW = 1_700_000_000_000;
const MIN2 = 120_000;

beforeAll(loadCore);

describe('turning a pointer into a seek', () => {
  it.each([
    // [what, position, downX, upX, expected]
    ['a drag left by 100 px moves 15 s later', NOW - 60_000, 400, 300, NOW - 45_000],
    ['a drag right by 100 px moves 15 s earlier', NOW - 60_000, 400, 500, NOW - 75_000],
    ['a drag left never goes past now', NOW - 5_000, 400, 300, NOW],
    ['a drag of exactly 4 px is a drag', NOW - 60_000, 400, 396, NOW - 60_000 + 600],
    ['3 px is a click where the pointer came up', NOW - 60_000, 400, 397, NOW - 60_000 - 60_000 + (397 / 800) * MIN2],
    ['a click on the strip centre stays put', NOW - 60_000, 400, 400, NOW - 60_000],
    ['a click in the future lands on now', NOW - 10_000, 700, 700, NOW],
  ])('%s', (_, position, downX, upX, expected) => {
    expect(releaseSeek(position, NOW, MIN2, 800, downX, upX)).toBeCloseTo(expected, 6);
  });
});

describe('zooming', () => {
  it.each([
    ['wheel down by 100 zooms out by about 1.16', 600_000, 100, 600_000 * Math.exp(0.15)],
    ['wheel up by 100 zooms in by the same factor', 600_000, -100, 600_000 / Math.exp(0.15)],
    ['never below 2 minutes', MIN_SPAN_MS, -1_000, MIN_SPAN_MS],
    ['never above 31 days', MAX_SPAN_MS, 1_000, MAX_SPAN_MS],
  ])('%s', (_, span, deltaY, expected) => {
    expect(wheelSpan(span, deltaY)).toBeCloseTo(expected, 3);
  });

  it.each([
    ['fingers apart halve the span', 600_000, 100, 200, 300_000],
    ['fingers together double it', 600_000, 200, 100, 1_200_000],
    ['a start distance below 24 px counts as 24', 600_000, 10, 48, 300_000],
    ['a pinch stays inside the limits', MIN_SPAN_MS, 100, 400, MIN_SPAN_MS],
  ])('%s', (_, span, from, to, expected) => {
    expect(pinchSpan(span, from, to)).toBeCloseTo(expected, 3);
  });
});

describe('the strip layout', () => {
  it.each([
    [1, { row: 16, bar: 16, ruler: 38, below: 14, height: 68 }],
    [4, { row: 20, bar: 13, ruler: 34, below: 8, height: 122 }],
    [12, { row: 13, bar: 6, ruler: 34, below: 8, height: 198 }],
    [40, { row: 8, bar: 4, ruler: 34, below: 8, height: 362 }],
  ])('%i tracks', (tracks, expected) => {
    expect(stripLayout(tracks)).toEqual(expected);
  });
});

describe('which still a moment shows', () => {
  const T = 1_700_000_000_000 - (1_700_000_000_000 % 60_000);
  // Recorded 0..30 s and 45..90 s after T.
  const coverage = () =>
    new CoverageTimeline([
      { start_ms: T, end_ms: T + 30_000 },
      { start_ms: T + 45_000, end_ms: T + 90_000 },
    ]);
  it.each([
    // [what, time, ms per pixel, expected]
    ['snaps to a 2 s grid when zoomed in', T + 7_300, 150, T + 6_000],
    ['snaps to a 10 s grid at about 1 s per pixel', T + 17_300, 1_000, T + 10_000],
    ['snaps to a minute when zoomed far out', T + 20_000, 60_000, T],
    ['a moment in a gap has no still', T + 40_000, 150, null],
    ['just before a recording within a second shows its first moment', T + 44_500, 150, T + 45_000],
    ['a grid cell that starts in a gap shows where recording resumed', T + 47_000, 500, T + 45_000],
    ['after everything recorded there is none', T + 95_000, 150, null],
  ])('%s', (_, at, msPerPx, expected) => {
    const timeline = coverage();
    expect(stillTime(timeline, at, msPerPx)).toBe(expected);
    timeline.free();
  });
});
