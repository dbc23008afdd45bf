// Export wording and the pace of following a clip being made.
import { beforeAll, describe, expect, it } from 'vitest';
import { errorMessage } from '../core/errors';
import { loadCore } from '../core/testing';
import { clipErrorText, clipLabel, nextFollowDelay } from './clipExport';

beforeAll(loadCore);

describe('clip export', () => {
  it('cuts a long camera name so the whole label is 120 characters', () => {
    const at = new Date(2026, 2, 3, 12, 0).getTime();
    expect(clipLabel('C'.repeat(200), at)).toHaveLength(120);
    expect(clipLabel('Gate', at)).toMatch(/^Gate, .+ /);
  });

  it.each([
    [{ kind: 'http', status: 409, message: 'No Recording Segments in range' }, 'There is no footage left for this time. It has passed its retention period.'],
    [{ kind: 'http', status: 400, message: 'no recording segments' }, 'There is no recording of this camera in that time.'],
  ])('%j reads as the footage that is missing', (error, text) => expect(clipErrorText(error)).toBe(text));

  it('words other failures as any failure', () => {
    const other = { kind: 'http', status: 500, message: 'disk full' };
    expect(clipErrorText(other)).toBe(errorMessage(other));
  });

  it.each([
    [0, 700],
    [9_999, 700],
    [10_000, 2_000],
    [300_000, 2_000],
    [300_001, null],
  ])('after %s ms waits %s ms', (elapsed, delay) => expect(nextFollowDelay(elapsed)).toBe(delay));
});
