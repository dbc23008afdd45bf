// The event panel's facts and which of its pictures may be kept in Memory.
// Nothing here does I/O or reads a clock.
import { eventThing, sizedSnapshotUrl } from '../core/eventTexts';
import type { ConsoleEvent } from '../core/wasm';
import { dayLabel, timeLabel, type KeyValueRow } from '../kit';

export type KeepKind = 'person' | 'vehicle';

export interface KeepTarget {
  event: ConsoleEvent;
  kind: KeepKind;
  /** The recognised face this is about, by its place in the list. */
  face?: number;
}

export interface MemoryChoice {
  id: string;
  name: string;
}

/** The "new profile" entry of the choice. */
export const NEW_PROFILE = '';
/** Pictures in the keep dialog are asked at this width. */
export const KEEP_PICTURE_WIDTH = 960;

export function hasUsablePicture(event: ConsoleEvent): boolean {
  return !!(event.face_snapshot_url || event.vehicle_snapshot_url || event.best_snapshot_url || event.snapshot_url);
}

const recognisedAnything = (event: ConsoleEvent) =>
  (event.recognised?.faces.length ?? 0) > 0 || event.recognised?.vehicle != null;

/** What "Keep picture in Memory" would keep the picture as, when the panel offers it at all. */
export function keepKindOf(event: ConsoleEvent): KeepKind | null {
  if (!hasUsablePicture(event) || recognisedAnything(event)) return null;
  if (event.category === 'person' || event.category === 'doorbell') return 'person';
  return event.category === 'vehicle' ? 'vehicle' : null;
}

/** The picture the keep dialog shows, as asked from the recorder. */
export function keepPicture(target: KeepTarget): string {
  const e = target.event;
  const own = target.kind === 'person' ? e.face_snapshot_url : e.vehicle_snapshot_url;
  return sizedSnapshotUrl(own || e.best_snapshot_url || e.snapshot_url, KEEP_PICTURE_WIDTH);
}

/** The face box to draw over the picture: only when it is the face's own picture. */
export function keepFaceBox(target: KeepTarget): [number, number, number, number] | null {
  if (target.face == null || !target.event.face_snapshot_url) return null;
  const box = target.event.recognised?.faces[target.face]?.box;
  if (!box || box.some((n) => typeof n !== 'number' || !Number.isFinite(n))) return null;
  return box as [number, number, number, number];
}

/** The profile the recognition already points to when Memory knows it, else a new one. */
export function preselected(target: KeepTarget, choices: readonly MemoryChoice[]): string {
  const recognised = target.event.recognised;
  const id = target.face != null ? recognised?.faces[target.face]?.profile_id : recognised?.vehicle?.profile_id;
  return id && choices.some((c) => c.id === id) ? id : NEW_PROFILE;
}

/** The toast after a picture was kept, by what the recorder said about the face. */
export function keptText(face: unknown, name: string): string {
  if (face === 'ok') return `Picture kept. ${name}'s face is on file.`;
  if (face === 'pending') return `Picture kept for ${name}. Its face is put on file once face recognition is running.`;
  return `Picture kept for ${name}`;
}

const SOURCES: Record<string, string> = {
  onvif: 'Camera (ONVIF)',
  user: 'A user',
  recorder: 'Recorder',
  local_detection: 'Local detection',
};

export function eventFacts(event: ConsoleEvent): KeyValueRow[] {
  const status = event.acknowledged ? (event.acknowledged_by ? `Read by ${event.acknowledged_by}` : 'Read') : 'Unread';
  const source = Object.prototype.hasOwnProperty.call(SOURCES, event.source) ? SOURCES[event.source] : event.source;
  return [
    { label: 'Time', value: `${dayLabel(event.occurred_at_ms)}, ${timeLabel(event.occurred_at_ms)}` },
    { label: 'Seen until', value: event.reports > 1 && event.last_at_ms != null ? timeLabel(event.last_at_ms) : '' },
    { label: 'Type', value: eventThing(event) },
    // The trail already says how the recorder knows.
    { label: event.category === 'talk' ? 'Made by' : 'Detected by', value: event.steps.length === 0 ? source : '' },
    { label: 'Severity', value: event.critical ? 'Critical' : '' },
    { label: 'Status', value: status },
    { label: 'Note', value: event.note ?? '' },
  ];
}
