import { expect, it } from 'vitest';
import { daysText, gapTime, longDate, longDuration, shortDuration } from './healthTexts';

const HOUR = 3_600_000;

it.each([
  [null, '—'], [-1, '—'], [Number.NaN, '—'], [0.4, 'Less than a day'], [1.9, '1 day'], [12.2, '12 days'], [729, '729 days'], [800, '2 years'],
])('days text of %s is %s', (days, text) => {
  expect(daysText(days)).toBe(text);
});

it.each([
  [27 * HOUR, '1 day, 3 hours'],
  [12 * 24 * HOUR + 5 * HOUR, '12 days'],
  [2 * HOUR + 60_000, '2 hours, 1 minute'],
  [3 * HOUR, '3 hours'],
  [61_000, '1 minute'],
  [1_000, '1 second'],
])('long duration of %i ms is %s', (ms, text) => {
  expect(longDuration(ms)).toBe(text);
});

it.each([
  [42.4, '42 s'], [60, '1 min'], [125, '2 min 5 s'], [3_600, '1 h'], [3_660, '1 h 1 min'], [86_400, '1 d'], [90_000, '1 d 1 h'],
])('short duration of %s s is %s', (s, text) => {
  expect(shortDuration(s)).toBe(text);
});

it('writes gap times with the day only when not today, and long dates', () => {
  const now = Date.parse('2026-03-10T15:00:00-04:00');
  expect(gapTime(Date.parse('2026-03-10T09:05:00-04:00'), now)).toBe('09:05');
  expect(gapTime(Date.parse('2026-03-09T23:55:00-04:00'), now)).toBe('9 Mar, 23:55');
  expect(longDate(Date.parse('2026-03-05T12:00:00-05:00'))).toBe('5 Mar 2026');
});
