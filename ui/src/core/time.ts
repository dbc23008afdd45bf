// The short time texts every screen shows, in the browser's time zone. The
// core module formats them; its wrappers pass the zone's offset at the moment
// shown, so a summer time and a winter time each get their own offset.
import { clockLabel, dateLabel, formatAgo } from './wasm';

/** "HH:MM:SS" of the moment. */
export function timeLabel(ms: number): string {
  return clockLabel(ms);
}

/** "HH:MM" of the moment. */
export function shortTime(ms: number): string {
  return clockLabel(ms).slice(0, 5);
}

/** The date without its year: "Nov 14". */
export function dayLabel(ms: number): string {
  return dateLabel(ms).replace(/,? \d{4}$/, '');
}

/** The time alone on the same local day as `now`, else the day and the time. */
export function whenLabel(ms: number, now: number): string {
  if (dateLabel(ms) === dateLabel(now)) return timeLabel(ms);
  return `${dayLabel(ms)}, ${shortTime(ms)}`;
}

/** "45s ago"; a moment a little ahead of this clock is "just now". */
export function agoLabel(ms: number, now: number): string {
  return formatAgo(Math.max(0, now - ms));
}

const RFC3339 = /^(\d{4})-(\d{2})-(\d{2})[Tt ](\d{2}):(\d{2}):(\d{2})(\.\d+)?(?:([Zz])|([+-])(\d{2}):(\d{2}))$/;

/** Milliseconds since the epoch of an RFC 3339 text, or null when it is not one. */
function parseRfc3339(text: string): number | null {
  const m = RFC3339.exec(text.trim());
  if (!m) return null;
  const [year, month, day, hour, minute, second] = m.slice(1, 7).map(Number);
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return null;
  const fraction = m[7] ? Math.floor(Number(`0${m[7]}`) * 1000) : 0;
  const offset = m[8] ? 0 : (m[9] === '-' ? -1 : 1) * (Number(m[10]) * 60 + Number(m[11]));
  const ms = Date.UTC(year, month - 1, day, hour, minute, second, fraction) - offset * 60_000;
  return Number.isFinite(ms) ? ms : null;
}

/** "Nov 14, 22:13" of an RFC 3339 text; "—" when there is none or it can't be read. */
export function dateTimeLabel(text: string | null | undefined): string {
  const ms = text ? parseRfc3339(text) : null;
  return ms === null ? '—' : `${dayLabel(ms)}, ${shortTime(ms)}`;
}
