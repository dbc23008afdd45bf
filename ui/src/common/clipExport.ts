// What a clip being exported is called, how its failures read, and how
// closely its preparation is followed.
import { errorMessage, isApiError } from '../core/errors';
import { dayLabel, shortTime } from '../core/time';

export const CLIP_LABEL_LIMIT = 120;
const FAST_FOLLOW_MS = 700;
const SLOW_FOLLOW_MS = 2_000;
const FAST_FOR_MS = 10_000;
export const FOLLOW_GIVE_UP_MS = 300_000;

/** "{camera}, {day} {time}", the camera's name cut so the whole stays within the limit. */
export function clipLabel(cameraName: string, startMs: number): string {
  const suffix = `, ${dayLabel(startMs)} ${shortTime(startMs)}`;
  const room = Math.max(1, CLIP_LABEL_LIMIT - suffix.length);
  return cameraName.slice(0, room) + suffix;
}

export function clipErrorText(error: unknown): string {
  if (isApiError(error) && /no recording segments/i.test(error.message ?? '')) {
    if (error.status === 409) return 'There is no footage left for this time. It has passed its retention period.';
    if (error.status === 400) return 'There is no recording of this camera in that time.';
  }
  return errorMessage(error);
}

/** How long to wait before asking again, after following for `elapsedMs`; null once it is slow. */
export function nextFollowDelay(elapsedMs: number): number | null {
  if (elapsedMs > FOLLOW_GIVE_UP_MS) return null;
  return elapsedMs < FAST_FOR_MS ? FAST_FOLLOW_MS : SLOW_FOLLOW_MS;
}
