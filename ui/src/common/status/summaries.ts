// The words and tones of the status displays.
import type { Tone } from '../../kit';

export interface CameraLike {
  status: string;
}

export interface Summary {
  text: string;
  tone: Tone | null;
}

const notOnline = (cameras: CameraLike[]) => cameras.filter((c) => c.status !== 'online').length;
const allOffline = (cameras: CameraLike[]) => cameras.length > 0 && cameras.every((c) => c.status === 'offline');
const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

function cameraTone(cameras: CameraLike[]): Tone {
  if (notOnline(cameras) === 0) return 'ok';
  return allOffline(cameras) ? 'danger' : 'warn';
}

/** The desktop top bar's camera summary. */
export function cameraSummary(cameras: CameraLike[]): Summary {
  const n = notOnline(cameras);
  const total = cameras.length;
  if (total === 0) return { text: 'No cameras', tone: null };
  if (n === 0) return { text: `${plural(total, 'camera', 'cameras')} online`, tone: 'ok' };
  return { text: `${n} of ${total} cameras need attention`, tone: cameraTone(cameras) };
}

const RECORDER_WORDS: Record<string, Summary> = {
  healthy: { text: 'Recorder healthy', tone: 'ok' },
  degraded: { text: 'Recorder degraded', tone: 'warn' },
  unhealthy: { text: 'Recorder unhealthy', tone: 'danger' },
};

export function recorderWords(overall: unknown): Summary {
  return (typeof overall === 'string' && Object.hasOwn(RECORDER_WORDS, overall) && RECORDER_WORDS[overall]) || {
    text: 'Recorder status unknown',
    tone: null,
  };
}

export interface HealthPoll {
  /** The last answer known. */
  data: { overall?: unknown } | undefined;
  /** The last request failed. */
  failed: boolean;
}

/** The status bar's recorder state: a known answer stays while later polls fail. */
export function recorderState(health: HealthPoll): Summary {
  if (health.data) return recorderWords(health.data.overall);
  if (health.failed) return { text: 'Recorder not responding', tone: 'danger' };
  return { text: 'Checking recorder', tone: null };
}

export interface Indicator extends Summary {
  to: 'health' | 'devices';
}

/** The phone's compact indicator, or null when there is nothing to say. */
export function indicator(health: HealthPoll, cameras: CameraLike[], camerasLoaded: boolean): Indicator | null {
  const n = notOnline(cameras);
  const overall = health.data?.overall;
  if (health.failed) return { text: 'Not responding', tone: 'danger', to: 'health' };
  if (health.data && overall !== 'healthy' && n === 0) return { ...recorderWords(overall), to: 'health' };
  if (!camerasLoaded || cameras.length === 0) return null;
  const text = n === 0 ? `${cameras.length} online` : n === 1 ? '1 needs attention' : `${n} need attention`;
  return { text, tone: cameraTone(cameras), to: n > 0 ? 'devices' : 'health' };
}

export interface VolumeLike {
  used_bytes?: unknown;
  capacity_bytes?: unknown;
}

const num = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** "Storage <used> of <capacity> (<n>%)", or null without capacity. */
export function storageText(volumes: VolumeLike[], formatBytes: (bytes: number) => string): string | null {
  const capacity = volumes.reduce((sum, v) => sum + num(v.capacity_bytes), 0);
  const used = volumes.reduce((sum, v) => sum + num(v.used_bytes), 0);
  if (capacity <= 0) return null;
  return `Storage ${formatBytes(used)} of ${formatBytes(capacity)} (${Math.round((used / capacity) * 100)}%)`;
}

export const unreadText = (n: number): string => plural(n, 'unread alert', 'unread alerts');
