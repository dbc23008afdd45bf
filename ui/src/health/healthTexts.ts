// The words the health cards use for days, durations and times.
import { MONTHS, hoursMinutes } from './chartMath';

export function daysText(days: number | null | undefined): string {
  if (days == null || !Number.isFinite(days) || days < 0) return '—';
  if (days < 1) return 'Less than a day';
  const n = Math.floor(days);
  if (n >= 730) return `${Math.floor(n / 365)} years`;
  return n === 1 ? '1 day' : `${n} days`;
}

const part = (n: number, unit: string) => `${n} ${unit}${n === 1 ? '' : 's'}`;

/** A long duration in the two largest parts that matter: "1 day, 3 hours", "2 hours, 1 minute". */
export function longDuration(ms: number): string {
  const s = Math.max(0, Math.floor(ms / 1000));
  const days = Math.floor(s / 86_400);
  const hours = Math.floor((s % 86_400) / 3_600);
  const minutes = Math.floor((s % 3_600) / 60);
  if (days > 0) return hours > 0 && days < 10 ? `${part(days, 'day')}, ${part(hours, 'hour')}` : part(days, 'day');
  if (hours > 0) return minutes > 0 ? `${part(hours, 'hour')}, ${part(minutes, 'minute')}` : part(hours, 'hour');
  if (minutes > 0) return part(minutes, 'minute');
  return part(s, 'second');
}

export function shortDuration(seconds: number): string {
  const t = Math.round(seconds);
  const pair = (a: number, ua: string, b: number, ub: string) => (b ? `${a} ${ua} ${b} ${ub}` : `${a} ${ua}`);
  if (t < 60) return `${t} s`;
  if (t < 3_600) return pair(Math.floor(t / 60), 'min', t % 60, 's');
  if (t < 86_400) return pair(Math.floor(t / 3_600), 'h', Math.floor((t % 3_600) / 60), 'min');
  return pair(Math.floor(t / 86_400), 'd', Math.floor((t % 86_400) / 3_600), 'h');
}

/** A gap's time: hours and minutes today, with the day before it on other days. */
export function gapTime(ms: number, now: number): string {
  const d = new Date(ms);
  if (d.toDateString() === new Date(now).toDateString()) return hoursMinutes(ms);
  return `${d.getDate()} ${MONTHS[d.getMonth()]}, ${hoursMinutes(ms)}`;
}

export function longDate(ms: number): string {
  const d = new Date(ms);
  return `${d.getDate()} ${MONTHS[d.getMonth()]} ${d.getFullYear()}`;
}
