// Why the recorder may say it is not healthy, from what the console itself can see.
import type { StorageVolume } from '../core/api';
import type { CameraView } from '../core/state';
import { statusText } from '../kit';
import { dayLabel, shortTime } from '../core/time';

// The recorder's words are looked up in maps: a word such as "constructor" is no entry of ours.
export const STOP_CAUSES = new Map<string, string>([
  ['write_failed', 'footage could not be saved'],
  ['stalled', 'a file is open but nothing is being added to it'],
  ['not_started', "nothing is being written; the camera's video may be in a format the recorder cannot record"],
  ['low_stream_unavailable', 'the low quality stream, which this camera records, is not arriving'],
]);

const VOLUME_STATUS = new Map<string, string>([
  ['healthy', 'Healthy'],
  ['degraded', 'Degraded'],
  ['full', 'Full'],
  ['missing', 'Missing'],
  ['read_only', 'Read-only'],
]);

export const OVERALL = new Map<string, { label: string; tone: 'ok' | 'warn' | 'danger' }>([
  ['healthy', { label: 'Healthy', tone: 'ok' }],
  ['degraded', { label: 'Degraded', tone: 'warn' }],
  ['unhealthy', { label: 'Unhealthy', tone: 'danger' }],
]);

export const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

/** "since …" text for when a camera last wrote footage; empty when unknown. */
export function sinceText(lastWritten: string | null | undefined, now: number): string {
  const ms = lastWritten ? Date.parse(lastWritten) : NaN;
  if (Number.isNaN(ms)) return '';
  const today = new Date(ms).toDateString() === new Date(now).toDateString();
  return today ? shortTime(ms) : `${dayLabel(ms)}, ${shortTime(ms)}`;
}

/** The reasons notice's heading and list, or null when the recorder says it is healthy or has not said. */
export function healthReasons(overall: string | undefined, cameras: readonly CameraView[], volumes: readonly StorageVolume[], now: number) {
  if (!overall || overall === 'healthy') return null;
  const word = (OVERALL.get(overall)?.label ?? overall).toLowerCase();
  const items: string[] = [];
  for (const c of cameras) {
    if (c.status !== 'online') items.push(`Camera ${c.name} is ${statusText(c.status).toLowerCase()}` + (c.lastError ? `: ${c.lastError}` : ''));
  }
  for (const c of cameras) {
    if (c.health?.recording_state !== 'stopped') continue;
    const since = sinceText(c.health.last_written_at, now);
    const cause = STOP_CAUSES.get(c.health.recording_cause ?? '');
    items.push(`Camera ${c.name} is not recording` + (since ? ` since ${since}` : '') + (cause ? `: ${cause}` : ''));
  }
  for (const v of volumes) {
    if (v.status !== 'healthy') items.push(`Storage volume ${v.mount_path} is ${(VOLUME_STATUS.get(v.status) ?? v.status).toLowerCase()}`);
  }
  if (!items.length) {
    return { heading: `The recorder reports its status as ${word}. No camera or storage problem is visible from here; the checks below may say more.`, items };
  }
  return { heading: `The recorder reports its status as ${word}. What can be seen from here:`, items };
}
