// The time-lapse periods and texts, in New York (the tests' zone): the
// checks in their order, "Yesterday" across both clock changes, durations
// and the ready notice, and how failures to make one read.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../core/testing';
import {
  clipOutcome,
  durationText,
  fromLocalField,
  makeFailure,
  openingChoice,
  periodOf,
  periodProblem,
  periodSummary,
  readyText,
  skippedText,
  isHevc,
} from './timelapseRules';

beforeAll(loadCore);

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const local = (text: string) => fromLocalField(text)!;
const NOW = local('2026-06-10T15:30');
const NO_FIELDS = { from: '', to: '' };

describe('periods', () => {
  it.each([
    ['', '2026-06-10T12:00', 'Enter a start and an end.'],
    ['2026-02-30T10:00', '2026-06-10T12:00', 'Enter a start and an end.'],
    ['2026-06-10T12:00', '2026-06-10T12:00', 'The end must be after the start.'],
    // Later checks wait for earlier ones: a backwards range in the future is backwards first.
    ['2026-06-10T17:00', '2026-06-10T16:00', 'The end must be after the start.'],
    ['2026-06-10T15:00', '2026-06-10T15:31', 'The end is in the future.'],
    ['2026-06-10T15:00', '2026-06-10T15:09', 'Choose between 10 minutes and 24 hours.'],
    ['2026-06-09T15:00', '2026-06-10T15:01', 'Choose between 10 minutes and 24 hours.'],
    ['2026-06-10T15:00', '2026-06-10T15:10', null],
    ['2026-06-09T15:00', '2026-06-10T15:00', null],
  ])('custom %s to %s: %s', (from, to, problem) => {
    expect(periodProblem(periodOf('custom', { from, to }, NOW), NOW)).toBe(problem);
  });

  it.each([
    // The day after autumn's change had 25 hours: the time-lapse starts an hour into it to stay within a day.
    ['the day after the autumn change', '2026-11-02T10:00', '2026-11-01T01:00', 24 * HOUR],
    // The day after spring's change had 23 hours: all of it.
    ['the day after the spring change', '2026-03-09T10:00', '2026-03-08T00:00', 23 * HOUR],
    ['an ordinary day', '2026-06-10T10:00', '2026-06-09T00:00', 24 * HOUR],
  ])('"Yesterday" on %s', (_, now, from, length) => {
    const period = periodOf('yesterday', NO_FIELDS, local(now));
    expect(period.fromMs).toBe(local(from));
    expect(period.toMs! - period.fromMs!).toBe(length);
    expect(periodProblem(period, local(now))).toBeNull();
  });

  it('the rolling periods end now', () => {
    expect(periodOf('last12', NO_FIELDS, NOW)).toEqual({ fromMs: NOW - 12 * HOUR, toMs: NOW });
    expect(periodOf('last24', NO_FIELDS, NOW)).toEqual({ fromMs: NOW - 24 * HOUR, toMs: NOW });
  });

  it.each([
    ['a usable marked range', { fromMs: local('2026-06-10T09:00') + 20_000, toMs: local('2026-06-10T10:30') + 40_000 }, NOW, 'custom', '2026-06-10T09:00', '2026-06-10T10:30'],
    ['a marked range too short', { fromMs: NOW - 9 * MINUTE, toMs: NOW }, NOW - HOUR, 'last12', '2026-06-10T02:30', '2026-06-10T14:30'],
    ['no marks while live', null, null, 'last12', '2026-06-10T03:30', '2026-06-10T15:30'],
    ['a playhead ahead of the clock', null, NOW + HOUR, 'last12', '2026-06-10T03:30', '2026-06-10T15:30'],
  ])('opens with %s', (_, range, position, choice, from, to) => {
    expect(openingChoice(range, position, NOW)).toEqual({ choice, from, to });
  });

  it('a period reads with its end day only when that is another day', () => {
    expect(periodSummary(local('2026-06-10T08:00'), local('2026-06-10T09:30'))).toBe('Jun 10, 08:00 to 09:30, 1 hour 30 minutes');
    expect(periodSummary(local('2026-06-09T20:00'), local('2026-06-10T08:00'))).toBe('Jun 9, 20:00 to Jun 10, 08:00, 12 hours');
  });
});

describe('texts', () => {
  it.each([
    [1, '1 second'],
    [59.4, '59 seconds'],
    [59.6, '1 minute'],
    [600, '10 minutes'],
    [3_600, '1 hour'],
    [5_400, '1 hour 30 minutes'],
    [86_400, '24 hours'],
  ])('%s s is "%s"', (seconds, text) => {
    expect(durationText(seconds)).toBe(text);
  });

  it('the ready notice counts frames with separators and says what it was made from', () => {
    const timelapse = { frames: 1_800, fps: 30, source: 'low', step_seconds: 24, skipped_segments: 0, codec: 'h264' };
    expect(readyText({ timelapse, size_bytes: 1000 })).toBe(
      '1,800 frames, 1 minute long, 1.00 kB. Made from the low-quality recording, one frame about every 24 seconds.',
    );
    expect(readyText({ timelapse: { ...timelapse, frames: 1, fps: 0, source: 'main', step_seconds: 5_400 } })).toBe(
      '1 frame, 1 second long. Made from the full recording, one frame about every 1 hour 30 minutes.',
    );
    expect(readyText({})).toBe('The time-lapse is ready.');
    expect(skippedText(0)).toBeNull();
    expect(skippedText(1)).toBe("1 part of the recording was left out because it could not be read or the camera's settings had changed.");
    expect(skippedText(1_200)).toBe("1,200 parts of the recording were left out because they could not be read or the camera's settings had changed.");
    expect(['hvc1', 'H265', 'HEVC', 'h264', undefined].map(isHevc)).toEqual([false, true, true, false, false]);
  });

  it.each([
    ['a 404', { kind: 'server', status: 404, message: 'not found' }, { phase: 'older', error: null }],
    ['an answer that is not the recorder’s', { kind: 'malformed' }, { phase: 'older', error: null }],
    ['a 404 for the camera', { kind: 'server', status: 404, message: 'Camera Not Found: cam-9' }, { phase: 'failed', error: 'This camera is no longer on the recorder.' }],
    ['a 500 for the camera', { kind: 'server', status: 500, message: 'camera not found' }, { phase: 'failed', error: 'This camera is no longer on the recorder.' }],
    ['another refusal', { kind: 'server', status: 400, message: 'no recording in that range' }, { phase: 'failed', error: 'No recording in that range' }],
  ])('making fails with %s', (_, error, outcome) => {
    expect(makeFailure(error)).toEqual(outcome);
  });

  it.each([
    [{ state: 'requested' }, 'working', null],
    [{ state: 'preparing' }, 'working', null],
    [{ state: 'ready' }, 'ready', null],
    [{ state: 'failed', failure_reason: 'The disk is full' }, 'failed', 'The disk is full'],
    [{ state: 'deleted' }, 'failed', 'The recorder could not make this time-lapse.'],
  ] as const)('a clip %o leaves the dialog %s', (clip, phase, error) => {
    expect(clipOutcome(clip)).toEqual({ phase, error });
  });
});
