// The investigation player's rules: its first span, how far back it reaches,
// how its layout grows, the folder's markers, stepping and the clip limit.
import { describe, expect, it } from 'vitest';
import type { CaseItem } from '../core/api';
import { clipProblem, earliestPosition, firstSpan, grownLayout, itemMarkers, stepItem } from './playerRules';

const T0 = Date.UTC(2026, 2, 3, 12, 0, 0);
const iso = (ms: number) => new Date(ms).toISOString();
const item = (id: string, kind: string, fromMs?: number, extra: Partial<CaseItem> = {}): CaseItem => ({
  id,
  kind,
  text: '',
  from: fromMs === undefined ? undefined : iso(fromMs),
  ...extra,
});

describe('firstSpan', () => {
  it.each([
    ['1.3 times the time covered', 1_000_000, 1_300_000],
    ['at least 2 minutes', 10_000, 120_000],
    ['at most 31 days', 40 * 86_400_000, 2_678_400_000],
  ])('%s', (_name, length, span) => {
    expect(firstSpan({ window_start: iso(T0), window_end: iso(T0 + length) })).toBe(span);
  });

  it('is 10 minutes when either end is missing or unreadable', () => {
    expect(firstSpan({ window_start: iso(T0) })).toBe(600_000);
    expect(firstSpan({ window_start: 'soon', window_end: iso(T0) })).toBe(600_000);
  });
});

describe('earliestPosition', () => {
  it('is an hour before the earliest of what was sought, the window, the start and the items', () => {
    const items = [item('a', 'clip', T0 - 5_000), item('b', 'note'), item('c', 'clip', T0 + 9_000)];
    expect(earliestPosition({ window_start: iso(T0) }, items, T0, null)).toBe(T0 - 5_000 - 3_600_000);
    expect(earliestPosition({ window_start: iso(T0) }, items, T0, T0 - 60_000)).toBe(T0 - 60_000 - 3_600_000);
    expect(earliestPosition({}, [item('n', 'note')], null, null)).toBeNull();
  });
});

describe('grownLayout', () => {
  it('appends only cameras it never had, so one taken out of the grid stays out', () => {
    const seen = new Set(['front', 'yard']);
    // "yard" was taken out of the grid; the case still names it and adds "drive".
    expect(grownLayout(['front'], seen, ['front', 'yard', 'drive', 'drive'])).toEqual(['front', 'drive']);
    expect(grownLayout(['front'], seen, ['front', 'yard'])).toEqual(['front']);
  });
});

describe('itemMarkers', () => {
  it('marks footage and events with their label, skipping notes, audit excerpts and items without a time', () => {
    const items = [
      item('clip', 'clip', T0, { to: iso(T0 + 30_000), camera_id: 'front', caption: 'Door opens' }),
      item('snap', 'snapshot', T0 + 60_000, { camera_id: 'gone', to: iso(T0) }),
      item('note', 'note', T0),
      item('audit', 'audit_excerpt', T0),
      item('event', 'event'),
    ];
    const markers = itemMarkers(items, 'snap', (id) => (id === 'front' ? 'Front door' : undefined), (i) => `at ${i.id}`);
    expect(markers).toEqual([
      { id: 'clip', cameraId: 'front', startMs: T0, endMs: T0 + 30_000, current: false, label: 'In the folder: clip from Front door, at clip. Door opens' },
      { id: 'snap', cameraId: 'gone', startMs: T0 + 60_000, endMs: null, current: true, label: 'In the folder: snapshot, at snap' },
    ]);
  });
});

describe('stepItem', () => {
  const markers = [{ startMs: T0 }, { startMs: T0 + 10_000 }, { startMs: T0 + 10_000 }, { startMs: T0 + 60_000 }];
  it.each<[string, number, -1 | 1, number | null]>([
    ['next skips an item within 1.5 s of the playhead', T0 + 9_000, 1, T0 + 60_000],
    ['next takes one just beyond 1.5 s', T0 + 8_400, 1, T0 + 10_000],
    ['previous skips an item within 1.5 s', T0 + 11_000, -1, T0],
    ['previous from far after takes the latest', T0 + 90_000, -1, T0 + 60_000],
    ['next on the last item finds nothing', T0 + 60_000, 1, null],
    ['previous on the first item finds nothing', T0, -1, null],
  ])('%s', (_name, position, step, expected) => {
    expect(stepItem(markers, position, step)).toBe(expected);
  });
});

describe('clipProblem', () => {
  const everywhere = () => 1_000;
  it.each<[string, number | null, number | null, () => number, string | null]>([
    ['no marks', null, null, everywhere, 'unmarked'],
    ['only a start', T0, null, everywhere, 'unmarked'],
    ['exactly two hours is accepted', T0, T0 + 7_200_000, everywhere, null],
    ['two hours and 1 ms is refused', T0, T0 + 7_200_001, everywhere, 'too-long'],
    ['no footage between the marks', T0, T0 + 5_000, () => 0, 'no-footage'],
  ])('%s', (_name, inMs, outMs, recorded, expected) => {
    expect(clipProblem({ inMs, outMs }, recorded)).toBe(expected);
  });
});
