// Monitor windows: their channel messages and their addresses. Both come
// from outside the window that reads them, so they are shape-checked here.

export const MONITOR_CHANNEL = 'torvena-monitors';
export const MONITOR_FEATURES = 'popup,width=1280,height=720';

export type MonitorContent = { kind: 'cameras'; ids: string[]; title?: string } | { kind: 'tour'; tourId: string };

export type MonitorMessage =
  | { t: 'who' }
  | { t: 'hello'; n: number }
  | { t: 'bye'; n: number }
  | { t: 'show'; n: number; content: MonitorContent };

const isMonitorNumber = (n: unknown): n is number => typeof n === 'number' && Number.isInteger(n) && n >= 1;
const isText = (x: unknown): x is string => typeof x === 'string' && x !== '';

export function readContent(x: unknown): MonitorContent | null {
  if (typeof x !== 'object' || x === null) return null;
  const c = x as Record<string, unknown>;
  if (c.kind === 'tour') return isText(c.tourId) ? { kind: 'tour', tourId: c.tourId } : null;
  if (c.kind !== 'cameras' || !Array.isArray(c.ids) || !c.ids.every(isText)) return null;
  return typeof c.title === 'string' ? { kind: 'cameras', ids: [...c.ids], title: c.title } : { kind: 'cameras', ids: [...c.ids] };
}

/** A message from the channel, or null when it is not one of ours. */
export function readMessage(x: unknown): MonitorMessage | null {
  if (typeof x !== 'object' || x === null) return null;
  const m = x as Record<string, unknown>;
  if (m.t === 'who') return { t: 'who' };
  if (!isMonitorNumber(m.n)) return null;
  if (m.t === 'hello' || m.t === 'bye') return { t: m.t, n: m.n };
  if (m.t !== 'show') return null;
  const content = readContent(m.content);
  return content ? { t: 'show', n: m.n, content } : null;
}

/** The smallest monitor number from 1 up that is not open. */
export function smallestFreeMonitor(open: readonly number[]): number {
  let n = 1;
  while (open.includes(n)) n++;
  return n;
}

/** Adds a number to an ascending list without repeats. */
export function withMonitor(open: readonly number[], n: number): number[] {
  return open.includes(n) ? [...open] : [...open, n].sort((a, b) => a - b);
}

export function monitorWindowName(n: number): string {
  return `torvena-monitor-${n}`;
}

/** "#/wall?m=2&c=a,b&t=Front" or "#/wall?m=2&tour=x". */
export function wallHash(n: number, content: MonitorContent | null): string {
  const q = new URLSearchParams({ m: String(n) });
  if (content?.kind === 'tour') q.set('tour', content.tourId);
  else if (content) {
    q.set('c', content.ids.join(','));
    if (content.title) q.set('t', content.title);
  }
  return `#/wall?${q.toString()}`;
}

export interface WallAddress {
  n: number;
  content: MonitorContent | null;
}

/** Reads a monitor window's hash: its number (1 when unreadable) and what it shows. */
export function readWallHash(hash: string): WallAddress {
  const at = hash.indexOf('?');
  const q = new URLSearchParams(at === -1 ? '' : hash.slice(at + 1));
  const m = Number(q.get('m') ?? Number.NaN);
  const n = Number.isFinite(m) ? Math.max(1, Math.floor(m)) : 1;
  const tour = q.get('tour');
  if (tour) return { n, content: { kind: 'tour', tourId: tour } };
  const ids = (q.get('c') ?? '').split(',').filter((id) => id !== '');
  if (ids.length === 0) return { n, content: null };
  const title = q.get('t');
  return { n, content: title ? { kind: 'cameras', ids, title } : { kind: 'cameras', ids } };
}
