// The time-lapse dialog's rules with no screen in them: the periods offered
// and how a chosen one reads, whether it may be made, and how the
// recorder's answers and failures move the dialog on. Times are local to the
// browser; it does no I/O and reads no clock.
import type { Clip } from '../../core/api';
import { errorMessage, isApiError, isMissingEndpoint } from '../../core/errors';
import { dayLabel, shortTime } from '../../core/time';
import { dateLabel, formatBytes } from '../../core/wasm';

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

export const SHORTEST_MS = 10 * MINUTE;
export const LONGEST_MS = DAY;
/** How often a time-lapse being made is asked about: it takes minutes, so seconds don't matter. */
export const POLL_MS = 2_000;

export type PeriodChoice = 'last12' | 'yesterday' | 'last24' | 'custom';

export const PERIOD_CHOICES: { value: PeriodChoice; label: string }[] = [
  { value: 'last12', label: 'Last 12 hours' },
  { value: 'yesterday', label: 'Yesterday' },
  { value: 'last24', label: 'Last 24 hours' },
  { value: 'custom', label: 'Custom' },
];

export const LENGTH_CHOICES = [
  { value: '30', label: '30 seconds' },
  { value: '60', label: '1 minute' },
  { value: '120', label: '2 minutes' },
];
export const DEFAULT_LENGTH = '60';

export type Phase = 'idle' | 'starting' | 'working' | 'ready' | 'failed' | 'lost' | 'older';

export const NOT_MADE = 'The recorder could not make this time-lapse.';
export const CAMERA_GONE = 'This camera is no longer on the recorder.';

/** A period as chosen: null where a time is missing or can't be read. */
export interface Period {
  fromMs: number | null;
  toMs: number | null;
}

/** The custom fields' texts, "YYYY-MM-DDTHH:MM" in local time. */
export interface CustomFields {
  from: string;
  to: string;
}

const pad = (n: number) => String(n).padStart(2, '0');

/** A moment as a local date-and-time field shows it, to the minute. */
export function toLocalField(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

const LOCAL_FIELD = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::\d{2}(?:\.\d+)?)?$/;

/** A local date-and-time field's text as a moment, to the minute; null when it is empty or no real date. */
export function fromLocalField(text: string): number | null {
  const m = LOCAL_FIELD.exec(text.trim());
  if (!m) return null;
  const [year, month, day, hour, minute] = m.slice(1).map(Number);
  if (hour > 23 || minute > 59) return null;
  const d = new Date(year, month - 1, day, hour, minute);
  // Day 31 of a short month rolls into the next one: that is no date.
  if (d.getFullYear() !== year || d.getMonth() !== month - 1 || d.getDate() !== day) return null;
  return d.getTime();
}

function localMidnight(ms: number): number {
  const d = new Date(ms);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
}

/** The period a choice stands for at `nowMs`. */
export function periodOf(choice: PeriodChoice, custom: CustomFields, nowMs: number): Period {
  switch (choice) {
    case 'last12':
      return { fromMs: nowMs - 12 * HOUR, toMs: nowMs };
    case 'last24':
      return { fromMs: nowMs - DAY, toMs: nowMs };
    case 'yesterday': {
      const today = localMidnight(nowMs);
      const d = new Date(today);
      const yesterday = new Date(d.getFullYear(), d.getMonth(), d.getDate() - 1).getTime();
      // A day with an extra hour would be longer than a time-lapse may cover: it starts an hour in.
      return { fromMs: Math.max(yesterday, today - DAY), toMs: today };
    }
    case 'custom':
      return { fromMs: fromLocalField(custom.from), toMs: fromLocalField(custom.to) };
  }
}

/** Why the period can't be made, or null when it can. */
export function periodProblem({ fromMs, toMs }: Period, nowMs: number): string | null {
  if (fromMs === null || toMs === null) return 'Enter a start and an end.';
  if (toMs <= fromMs) return 'The end must be after the start.';
  if (toMs > nowMs) return 'The end is in the future.';
  if (toMs - fromMs < SHORTEST_MS || toMs - fromMs > LONGEST_MS) return 'Choose between 10 minutes and 24 hours.';
  return null;
}

/** "1,234 frames": en-US grouping, and no "s" for one. */
export function counted(n: number, word: string): string {
  return `${n.toLocaleString('en-US')} ${word}${n === 1 ? '' : 's'}`;
}

/** "45 seconds", "12 minutes", "2 hours", "1 hour 30 minutes". */
export function durationText(seconds: number): string {
  const s = Math.round(seconds);
  if (s < 60) return counted(s, 'second');
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return counted(minutes, 'minute');
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest ? `${counted(hours, 'hour')} ${counted(rest, 'minute')}` : counted(hours, 'hour');
}

/** "Nov 14, 08:00 to 20:00, 12 hours"; the end's day only when it is another one. */
export function periodSummary(fromMs: number, toMs: number): string {
  const end = dateLabel(fromMs) === dateLabel(toMs) ? shortTime(toMs) : `${dayLabel(toMs)}, ${shortTime(toMs)}`;
  return `${dayLabel(fromMs)}, ${shortTime(fromMs)} to ${end}, ${durationText((toMs - fromMs) / 1000)}`;
}

export interface MarkedRange {
  fromMs: number;
  toMs: number;
}

/** What the dialog opens with: the marked clip when it is a usable period, else the last 12 hours. */
export function openingChoice(range: MarkedRange | null, positionMs: number | null, nowMs: number): { choice: PeriodChoice } & CustomFields {
  if (range && range.toMs - range.fromMs >= SHORTEST_MS && range.toMs - range.fromMs <= LONGEST_MS)
    return { choice: 'custom', from: toLocalField(range.fromMs), to: toLocalField(range.toMs) };
  const end = positionMs === null || positionMs > nowMs ? nowMs : positionMs;
  return { choice: 'last12', from: toLocalField(end - 12 * HOUR), to: toLocalField(end) };
}

/** Where a clip answer leaves the dialog. */
export function clipOutcome(clip: Partial<Clip>): { phase: 'ready' | 'working' | 'failed'; error: string | null } {
  if (clip.state === 'ready') return { phase: 'ready', error: null };
  if (clip.state === 'requested' || clip.state === 'preparing') return { phase: 'working', error: null };
  return { phase: 'failed', error: clip.failure_reason || NOT_MADE };
}

/** Where a failed request to make one leaves the dialog: a recorder without time-lapses is "older". */
export function makeFailure(error: unknown): { phase: 'older'; error: null } | { phase: 'failed'; error: string } {
  const cameraGone = isApiError(error) && error.kind === 'server' && /camera not found/i.test(error.message ?? '');
  if (isMissingEndpoint(error) && !cameraGone) return { phase: 'older', error: null };
  return { phase: 'failed', error: cameraGone ? CAMERA_GONE : errorMessage(error) };
}

/** The success notice of a ready time-lapse. */
export function readyText(clip: Pick<Clip, 'timelapse' | 'size_bytes'>): string {
  const t = clip.timelapse;
  if (!t) return 'The time-lapse is ready.';
  const size = typeof clip.size_bytes === 'number' ? `, ${formatBytes(clip.size_bytes)}` : '';
  const quality = t.source === 'low' ? 'low-quality' : 'full';
  const step = typeof t.step_seconds === 'number' ? `, one frame about every ${durationText(t.step_seconds)}` : '';
  return `${counted(t.frames, 'frame')}, ${durationText(t.frames / Math.max(1, t.fps))} long${size}. Made from the ${quality} recording${step}.`;
}

/** Why a ready time-lapse may be shorter than asked; null when nothing was left out. */
export function skippedText(skipped: number | undefined): string | null {
  if (!skipped || skipped < 1) return null;
  if (skipped === 1) return '1 part of the recording was left out because it could not be read or the camera\'s settings had changed.';
  return `${counted(skipped, 'part')} of the recording were left out because they could not be read or the camera's settings had changed.`;
}

export function isHevc(codec: string | undefined): boolean {
  return /265|hevc/i.test(codec ?? '');
}
