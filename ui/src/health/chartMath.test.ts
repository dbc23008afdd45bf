import { describe, expect, it } from 'vitest';
import { cursorAfterKey, gapThreshold, nearestIndex, pointsOf, scaleTop, segmentsOf, timeTicks, valueAt, valueTicks } from './chartMath';
import { formatMetric } from './formatMetric';

// The tests run with the time zone pinned to America/New_York, which moves its clocks forward on 8 March 2026.
const at = (text: string) => Date.parse(text);
const MIN = 60_000;

describe('formatMetric', () => {
  it.each([
    [1_234_567, 'bytes', '1.23 MB'],
    [999, 'bytes', '999 B'],
    [1_500, 'count', '1.5k'],
    [3.46, 'percent', '3.5%'],
    [0, 'percent', '0%'],
    [57.4, 'percent', '57%'],
    [12_500_000, 'bits_per_s', '12.5 Mb/s'],
    [2_000, 'bytes_per_s', '2 KB/s'],
    [5e18, 'bytes', '5000 PB'],
    [7, 'count', '7'],
    [null, 'bytes', '—'],
    [Number.NaN, 'percent', '—'],
  ] as const)('%s %s reads %s', (value, unit, text) => {
    expect(formatMetric(value, unit)).toBe(text);
  });
});

describe('scale', () => {
  const series = (values: number[]) => [{ label: 'a', points: values.map((v, i) => ({ t: i, v })) }];
  it.each([
    ['a percent chart below 4 % scales to 10 %', series([1, 3.9]), true, undefined, [0, 5, 10]],
    ['the processor chart with a fixed top of 100', series([3]), true, 100, [0, 50, 100]],
    ['a chart without values still has a scale', series([]), false, undefined, [0, 0.5, 1]],
    ['bytes round up past the largest value', series([1_234_567]), false, undefined, [0, 500_000, 1_000_000, 1_500_000]],
  ])('%s', (_name, s, percent, max, ticks) => {
    expect(valueTicks(scaleTop(s, percent, max), 3)).toEqual(ticks);
  });
});

describe('time ticks', () => {
  const hours = (ticks: { t: number }[]) => ticks.map((t) => new Date(t.t).getMinutes() + new Date(t.t).getSeconds());
  it('fall on whole local hours over 24 hours on a wide chart', () => {
    const from = at('2026-03-10T08:17:23Z');
    const ticks = timeTicks(from, from + 86_400_000, 900);
    expect(ticks.length).toBeGreaterThan(3);
    expect(hours(ticks).every((m) => m === 0)).toBe(true);
    expect(ticks.map((t) => t.label)).toContain('11 Mar');
    expect(ticks[0].label).toMatch(/^\d\d:00$/);
  });

  it('fall on local midnights of every 7th or 14th day over 30 days', () => {
    const from = at('2026-04-02T10:00:00Z');
    const ticks = timeTicks(from, from + 2_592_000_000, 300);
    expect(ticks.length).toBeGreaterThan(1);
    for (const tick of ticks) {
      const d = new Date(tick.t);
      expect([d.getHours(), d.getMinutes()]).toEqual([0, 0]);
      const localDay = Math.round((tick.t - d.getTimezoneOffset() * -MIN) / 86_400_000);
      expect(localDay % 7).toBe(0);
      expect(tick.label).toMatch(/^\d+ (Apr|May)$/);
    }
  });

  it('keep the offset of the range start across a clock change', () => {
    // Local midnight, two hours before the clocks go from -5 to -4.
    const from = at('2026-03-08T05:00:00Z');
    const ticks = timeTicks(from, from + 6 * 3_600_000, 400);
    expect(ticks.map((t) => t.t - ticks[0].t)).toEqual(ticks.map((_, i) => i * (ticks[1].t - ticks[0].t)));
    expect(ticks[0].label).toBe('8 Mar');
    expect(ticks.map((t) => t.label)).toEqual(['8 Mar', '03:00', '05:00', '07:00']);
  });
});

describe('gaps and hover', () => {
  const points = [0, 1, 2, 10, 11].map((m) => ({ t: m * MIN, v: m }));

  it('cut lines at missing values and at gaps', () => {
    const samples = [
      { t: '2026-03-10T10:00:00Z', cpu_pct: 5 },
      { t: '2026-03-10T10:01:00Z', cpu_pct: null },
      { t: 'not a time', cpu_pct: 9 },
      { t: '2026-03-10T10:02:00Z', cpu_pct: 7 },
      { t: '2026-03-10T10:03:00Z', cpu_pct: 8 },
    ];
    const cpu = pointsOf(samples, 'cpu_pct');
    expect(cpu.map((p) => p.v)).toEqual([5, null, 7, 8]);
    expect(segmentsOf(cpu, gapThreshold(cpu, 60)).map((s) => s.length)).toEqual([1, 2]);
    expect(segmentsOf(points, gapThreshold(points)).map((s) => s.map((p) => p.v))).toEqual([[0, 1, 2], [10, 11]]);
  });

  it.each([
    ['a step given', [{ t: 0, v: 1 }], 30, 75_000],
    ['the median spacing (upper of two)', [0, 1, 3, 7].map((m) => ({ t: m * MIN, v: 1 })), null, 2.5 * 2 * MIN],
    ['one point', [{ t: 0, v: 1 }], null, Infinity],
  ])('threshold from %s', (_name, pts, step, expected) => {
    expect(gapThreshold(pts, step)).toBe(expected);
  });

  it('finds the nearest point, the earlier on a tie, and no value across a gap', () => {
    expect(nearestIndex(points, 1.5 * MIN)).toBe(1);
    expect(nearestIndex(points, 1.6 * MIN)).toBe(2);
    expect(nearestIndex(points, 100 * MIN)).toBe(4);
    expect(nearestIndex([], 0)).toBe(-1);
    const threshold = gapThreshold(points);
    expect(valueAt(points, 2 * MIN, threshold)).toBe(2);
    const other = [{ t: 6 * MIN, v: 3 }];
    expect(valueAt(other, 2 * MIN, threshold)).toBeNull();
  });

  it.each([
    [null, 'ArrowLeft', false, 99],
    [null, 'ArrowRight', false, 99],
    [50, 'ArrowRight', true, 60],
    [5, 'ArrowLeft', true, 0],
    [98, 'ArrowRight', true, 99],
    [40, 'Home', false, 0],
    [40, 'End', false, 99],
    [40, 'Escape', false, null],
    [40, 'a', false, undefined],
  ])('from %s the key %s (shift %s) moves the cursor of 100 points to %s', (cursor, key, shift, expected) => {
    expect(cursorAfterKey(cursor, key, shift, 100)).toBe(expected);
  });
});
