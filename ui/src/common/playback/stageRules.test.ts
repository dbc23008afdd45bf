import { describe, expect, it } from 'vitest';
import type { ConsoleEvent } from '../../core/wasm';
import {
  eventWindow,
  gapMarkers,
  markClip,
  nearestPreset,
  nextEvent,
  NO_MARKS,
  PAGE_LIMIT,
  previousEvent,
  type EventPage,
} from './stageRules';

const MIN = 60_000;
const ev = (id: string, at: number, type_id = 'motion', camera_id = 'a') =>
  ({ id, camera_id, type_id, occurred_at_ms: at }) as ConsoleEvent;
const at = (e: ConsoleEvent) => e.occurred_at_ms - 3_000;

describe('event window', () => {
  it.each([
    // span below 10 minutes uses the 10-minute bucket: 2^20 ms is the first power of two above 600,000
    [5 * MIN, 2 ** 20],
    [10 * MIN, 2 ** 20],
    [60 * MIN, 2 ** 22],
  ])('span %i gives bucket %i', (span, bucket) => {
    expect(eventWindow(1_000_000_000, span).bucket).toBe(bucket);
  });

  it('keeps the same window for small moves and spans three buckets around the centre', () => {
    const a = eventWindow(10 * 2 ** 22 + 1000, 60 * MIN);
    const b = eventWindow(10 * 2 ** 22 + 90_000, 60 * MIN);
    expect(a).toEqual(b);
    expect(a.centre).toBe(10 * 2 ** 22);
    expect(a.beforeMs - a.afterMs).toBe(3 * 2 ** 22);
  });
});

it.each([
  [2 * MIN, '10m'],
  [25 * MIN, '1h'],
  [3 * 60 * MIN, '6h'],
  [31 * 24 * 60 * MIN, '30d'],
])('span %i shows preset %s', (span, value) => {
  expect(nearestPreset(span).value).toBe(value);
});

describe('clip marks', () => {
  it.each([
    ['start then a later end', [['in', 10], ['out', 20]], { inMs: 10, outMs: 20 }],
    ['an end before the start keeps only the end', [['in', 10], ['out', 5]], { inMs: null, outMs: 5 }],
    ['a start after the end keeps only the start', [['out', 10], ['in', 30]], { inMs: 30, outMs: null }],
    ['an end equal to the start keeps only the end', [['in', 10], ['out', 10]], { inMs: null, outMs: 10 }],
  ] as const)('%s', (_, steps, expected) => {
    const marks = steps.reduce((m, [which, t]) => markClip(m, which, t), NO_MARKS);
    expect(marks).toEqual(expected);
  });
});

describe('gap markers', () => {
  const T = Date.UTC(2026, 0, 5, 10);
  const base = { shown: ['a'], nowMs: T + 60 * MIN, stopped: () => false, recordingAfter: () => null, label: (ms: number) => `t${(ms - T) / MIN}` };

  it('a gap followed by a resume is one range, each event once', () => {
    const events = [ev('r', T + 5 * MIN, 'recording_resumed'), ev('g', T, 'recording_gap'), ev('g', T, 'recording_gap')];
    expect(gapMarkers({ ...base, events })).toEqual([
      { id: 'gap-g', cameraId: 'a', startMs: T, endMs: T + 5 * MIN, kind: 'gap', label: 'Recording stopped t0 to t5' },
    ]);
  });

  it.each([
    ['stopped camera: range to now', { stopped: () => true }, { endMs: T + 60 * MIN, label: 'Recording stopped since t0' }],
    ['footage later: range to its start', { recordingAfter: () => T + 7 * MIN }, { endMs: T + 7 * MIN, label: 'Recording stopped t0 to t7' }],
    ['no footage after: a point', {}, { label: 'Recording stopped at t0' }],
    ['footage only after now: a point', { recordingAfter: () => T + 90 * MIN }, { label: 'Recording stopped at t0' }],
  ])('%s', (_, change, expected) => {
    const [marker] = gapMarkers({ ...base, ...change, events: [ev('g', T, 'recording_gap'), ev('x', T, 'recording_gap', 'other')] });
    expect(marker).toEqual({ id: 'gap-g', cameraId: 'a', startMs: T, kind: 'gap', ...expected });
  });
});

describe('previous and next event', () => {
  const P = 1_000_000;
  const pages = (answers: ConsoleEvent[][]) => {
    const calls: [number, number | null, number | null][] = [];
    const page: EventPage = async (limit, before, after) => {
      calls.push([limit, before, after]);
      return answers.shift() ?? [];
    };
    return { calls, page };
  };

  it('uses loaded events when one lies on that side', async () => {
    const loaded = [ev('1', P - 10_000), ev('2', P + 20_000), ev('3', P + 50_000), ev('4', P + 3_000)];
    const { page, calls } = pages([]);
    expect(await previousEvent(loaded, P, at, page)).toBe(P - 13_000);
    expect(await nextEvent(loaded, P, at, page)).toBe(P + 17_000);
    expect(calls).toEqual([]);
  });

  it('"]" with nothing loaded pages back from the newest events and plays the earliest', async () => {
    const full = (from: number) => Array.from({ length: PAGE_LIMIT }, (_, i) => ev(`${from}-${i}`, from - i));
    const { page, calls } = pages([full(P + 99_000), [ev('z', P + 8_000), ev('y', P + 6_000)]]);
    expect(await nextEvent([], P, at, page)).toBe(P + 3_000);
    expect(calls).toEqual([
      [PAGE_LIMIT, null, P + 3_500],
      [PAGE_LIMIT, P + 99_000 - (PAGE_LIMIT - 1) - 1, P + 3_500],
    ]);
  });

  it('stops after twenty full pages', async () => {
    let n = 0;
    const page: EventPage = async () => Array.from({ length: PAGE_LIMIT }, () => ev(`${n}`, 10_000_000 - n++));
    await nextEvent([], P, at, page);
    expect(n).toBe(20 * PAGE_LIMIT);
  });

  it('previous with nothing loaded asks twenty events before the position', async () => {
    const { page, calls } = pages([[ev('a', P + 2_500), ev('b', P - 5_000)]]);
    expect(await previousEvent([], P, at, page)).toBe(P - 8_000);
    expect(calls).toEqual([[20, P - 1_000, null]]);
  });
});
