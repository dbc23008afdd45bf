// @vitest-environment node
// The time texts against the real core module, in a zone whose local day
// differs from UTC's for hours at a time (UTC+05:30, no summer time).
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from './testing';
import { agoLabel, dateTimeLabel, dayLabel, shortTime, timeLabel, whenLabel } from './time';

const zoneBefore = process.env.TZ;
const MS = 1_700_000_000_000; // 2023-11-14 22:13:20 UTC, 03:43:20 on Nov 15 in the zone
const HOUR = 3_600_000;

beforeAll(async () => {
  process.env.TZ = 'Asia/Kolkata';
  await loadCore();
});

afterAll(() => {
  process.env.TZ = zoneBefore;
});

describe('time texts', () => {
  it('show the local clock and the local day without its year', () => {
    expect(timeLabel(MS)).toBe('03:43:20');
    expect(shortTime(MS)).toBe('03:43');
    expect(dayLabel(MS)).toBe('Nov 15');
    expect(dayLabel(Date.UTC(2024, 0, 1, 12))).toBe('Jan 1');
  });

  it.each([
    ['later the same local day (another day in UTC)', MS, MS + 6 * HOUR, '03:43:20'],
    ['the local day before (the same day in UTC)', MS - 4 * HOUR, MS, 'Nov 14, 23:43'],
    ['the next local day', MS, MS + 21 * HOUR, 'Nov 15, 03:43'],
  ])('whenLabel: %s', (_, ms, now, text) => {
    expect(whenLabel(ms, now)).toBe(text);
  });

  it('agoLabel counts back from now and never forward', () => {
    expect(agoLabel(MS, MS + 45_000)).toBe('45s ago');
    expect(agoLabel(MS, MS + 3 * HOUR)).toBe('3h ago');
    expect(agoLabel(MS + 5_000, MS)).toBe('just now');
  });

  it.each([
    ['2023-11-14T22:13:20Z', 'Nov 15, 03:43'],
    ['2023-11-14T22:13:20.123456789-05:00', 'Nov 15, 08:43'],
    ['2023-11-14t22:13:20+05:30', 'Nov 14, 22:13'],
    ['', '—'],
    [null, '—'],
    [undefined, '—'],
    ['yesterday', '—'],
    ['Tue, 14 Nov 2023 22:13:20 GMT', '—'],
    ['2023-13-01T00:00:00Z', '—'],
    ['2023-11-14', '—'],
  ])('dateTimeLabel(%j) is %j', (text, label) => {
    expect(dateTimeLabel(text)).toBe(label);
  });
});
