// The shared clip page's own wording: durations, sizes, the time range, the
// file name a download is saved under, and the download address.

const plural = (n: number, unit: string) => `${n} ${unit}${n === 1 ? '' : 's'}`;

export function durationText(seconds: number): string {
  const total = Math.max(0, Math.round(seconds));
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = total % 60;
  if (h > 0) return plural(h, 'hour') + (m !== 0 ? ` ${plural(m, 'minute')}` : '');
  if (m > 0) return plural(m, 'minute') + (s !== 0 ? ` ${plural(s, 'second')}` : '');
  return plural(s, 'second');
}

const UNITS = ['KB', 'MB', 'GB', 'TB'];

export function sizeText(bytes: number): string {
  if (!(bytes >= 1000)) return `${Math.max(0, Math.round(bytes || 0))} bytes`;
  let value = bytes / 1000;
  let unit = 0;
  while (value >= 1000 && unit < UNITS.length - 1) {
    value /= 1000;
    unit++;
  }
  return `${value < 10 ? value.toFixed(1) : Math.round(value)} ${UNITS[unit]}`;
}

// Characters no file system takes in a name, and the control characters.
const UNSAFE = /[\\/:*?"<>|\u0000-\u001f]+/g;

export function sharedFileName(label: string | undefined): string {
  const name = (label ?? '').replace(UNSAFE, ' ').replace(/\s+/g, ' ').trim();
  return `${name || 'clip'}.mp4`;
}

export function downloadHref(videoUrl: string): string {
  return `${videoUrl}${videoUrl.includes('?') ? '&' : '?'}download=1`;
}

const parse = (text: string | undefined): Date | null => {
  if (!text) return null;
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
};

const day = (d: Date) => d.toLocaleDateString(undefined, { weekday: 'short', month: 'short', day: 'numeric' });
const time = (d: Date) => d.toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
const sameDay = (a: Date, b: Date) => a.toDateString() === b.toDateString();

export function rangeText(startedAt: string, endedAt: string): string {
  const start = parse(startedAt);
  const end = parse(endedAt);
  if (!start || !end) return '';
  const to = sameDay(start, end) ? time(end) : `${day(end)}, ${time(end)}`;
  return `${day(start)}, ${time(start)} to ${to}`;
}

export function expiryText(expiresAt: string | undefined): string {
  const at = parse(expiresAt);
  if (!at) return 'This link has no end date.';
  return `This link stops working on ${at.toLocaleString(undefined, { dateStyle: 'full', timeStyle: 'short' })}.`;
}

/** "Time-lapse of …." for a time-lapse that lasts; nothing otherwise. */
export function timelapseText(kind: string | undefined, startedAt: string, endedAt: string): string | null {
  const start = parse(startedAt);
  const end = parse(endedAt);
  if (kind !== 'timelapse' || !start || !end) return null;
  const seconds = (end.getTime() - start.getTime()) / 1000;
  return seconds > 0 ? `Time-lapse of ${durationText(seconds)}.` : null;
}
