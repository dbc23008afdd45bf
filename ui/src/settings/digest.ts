// The daily summary's texts and checks.
import type { DigestSettings } from '../core/api';
import { dayLabel } from '../core/time';
import { zoneLabel } from './timeZones';

export const DIGEST_TIME = /^([01]\d|2[0-3]):[0-5]\d$/;

export const digestTimeError = (text: string) => (DIGEST_TIME.test(text) ? null : 'The time must look like 08:00.');

export function digestZoneText(zone: string): string {
  return zone === '' || zone === 'Local' ? 'the recorder computer’s own time zone' : zoneLabel(zone);
}

/** What happened to the last summary, or null before the first. */
/** A "YYYY-MM-DD" day as the console names days, read at noon so no zone shift moves it. */
export function dayText(text: string): string {
  const [y, m, d] = text.split('-').map(Number);
  return y && m && d ? dayLabel(new Date(y, m - 1, d, 12).getTime()) : text;
}

export function lastResultText(digest: Pick<DigestSettings, 'last_day' | 'last_result'>): string | null {
  if (!digest.last_day) return null;
  const day = dayText(digest.last_day);
  switch (digest.last_result) {
    case 'sent':
      return `Last sent for ${day}. It was handed over for delivery; if a destination could not be reached, the recorder keeps trying, as it does for alerts.`;
    case 'nothing_to_report':
      return `Nothing to report for ${day}.`;
    case 'missed':
      return `Not sent for ${day}: the recorder was not running at the time, nor in the 12 hours after it.`;
    case 'failed':
      return `Not sent for ${day}: the summary could not be put together. The recorder log has the reason.`;
    default:
      return null;
  }
}

/** A threshold text the recorder accepts: 1 to 4 digits, 30 to 3600 seconds. */
export function thresholdError(text: string): string | null {
  const trimmed = text.trim();
  const ok = /^\d{1,4}$/.test(trimmed) && Number(trimmed) >= 30 && Number(trimmed) <= 3600;
  return ok ? null : 'Enter a whole number of seconds from 30 to 3600.';
}
