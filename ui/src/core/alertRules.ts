// Which alerts a tab shows, the counts on the tabs, and the texts of a
// recorder alert. Camera alerts are events the recorder marked as alerts;
// recorder alerts are problems of the recorder itself. Nothing here does I/O
// or reads a clock.
import { matchesWhatSeen, type WhatSeen } from './eventTexts';
import type { SystemAlert } from './api/alerts';
import type { ConsoleEvent } from './wasm';

export type AlertTab = 'all' | 'unread' | 'critical';


export const TAB_LABELS: Record<AlertTab, string> = { all: 'All', unread: 'Unread', critical: 'Critical' };

export const EMPTY_TEXTS: Record<AlertTab, { title: string; text: string }> = {
  all: { title: 'No alerts', text: 'What needs your attention appears here. Everything else your cameras saw is in Search.' },
  unread: { title: 'Nothing unread', text: 'You have seen every alert.' },
  critical: { title: 'No critical alerts', text: 'Offline cameras, recording that stopped, tampering and alarms appear here.' },
};

/** The drawer opens where the news is. */
export function drawerStartTab(unread: number): AlertTab {
  return unread > 0 ? 'unread' : 'all';
}

const cameraInTab = (tab: AlertTab) => (e: ConsoleEvent) =>
  tab === 'all' || (tab === 'unread' ? !e.acknowledged : e.critical);
const recorderInTab = (tab: AlertTab) => (a: SystemAlert) =>
  tab === 'all' || (tab === 'unread' ? !a.acknowledged : a.severity === 'critical');

/** The counts on the tabs, always over the whole lists. */
export function alertCounts(camera: readonly ConsoleEvent[], recorder: readonly SystemAlert[]): Record<AlertTab, number> {
  const count = (tab: AlertTab) => camera.filter(cameraInTab(tab)).length + recorder.filter(recorderInTab(tab)).length;
  return { all: count('all'), unread: count('unread'), critical: count('critical') };
}

export interface TabAlerts {
  camera: ConsoleEvent[];
  recorder: SystemAlert[];
}

/**
 * The alerts of a tab, narrowed by "what was seen" and a find text. Recorder
 * alerts saw nothing, so any choice but "All" leaves them out.
 */
export function tabAlerts(
  tab: AlertTab,
  camera: readonly ConsoleEvent[],
  recorder: readonly SystemAlert[],
  what: WhatSeen = 'all',
  find = '',
): TabAlerts {
  const wanted = find.trim().toLowerCase();
  const unfiltered = what === 'all' && wanted === '';
  return {
    camera: camera.filter(cameraInTab(tab)).filter((e) => unfiltered || matchesWhatSeen(e, what, find)),
    recorder:
      what !== 'all'
        ? []
        : recorder.filter(recorderInTab(tab)).filter((a) => !wanted || `${a.title} ${a.summary}`.toLowerCase().includes(wanted)),
  };
}

/** The alerts screen's line under its heading. */
export function unreadLine(unread: number, critical: number): string {
  if (unread === 0) return 'Nothing unread.';
  return critical > 0 ? `${unread} unread, ${critical} critical in total.` : `${unread} unread.`;
}

function wholeNumber(value: unknown): number | null {
  if (typeof value === 'number') return Number.isInteger(value) ? value : null;
  if (typeof value === 'string' && /^\d+$/.test(value.trim())) return Number(value.trim());
  return null;
}

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/** "5 cameras: Front door and 4 others"; "" when the alert names no cameras. */
export function camerasText(alert: SystemAlert, nameOf: (cameraId: string) => string | null | undefined): string {
  const raw = alert.attrs?.camera_ids;
  if (typeof raw !== 'string' || raw === '') return '';
  const ids = raw.split(',').filter((id) => id.trim() !== '');
  const given = wholeNumber(alert.attrs.camera_count);
  const count = given != null && given >= ids.length ? given : ids.length;
  if (count === 0) return '';
  const names = ids.map((id) => nameOf(id)).filter((name): name is string => !!name);
  let text = plural(count, 'camera', 'cameras');
  if (names.length > 0) text += `: ${names.join(', ')}`;
  // Every counted camera without a known name is one of the others, named or not by the recorder.
  if (names.length > 0 && names.length < ids.length) text += ` and ${plural(count - names.length, 'other', 'others')}`;
  return text;
}

/** The start of `kind` names the area the alert is about. */
export function alertArea(kind: string): 'storage' | 'recording' | 'recorder' | 'other' {
  if (kind.startsWith('storage.')) return 'storage';
  if (kind.startsWith('recording.')) return 'recording';
  if (kind.startsWith('recorder.')) return 'recorder';
  return 'other';
}

/** The icon's tone: red while open and critical, amber while open as a warning. */
export function alertTone(alert: SystemAlert): 'danger' | 'warn' | null {
  if (alert.state !== 'open') return null;
  if (alert.severity === 'critical') return 'danger';
  return alert.severity === 'warning' ? 'warn' : null;
}
