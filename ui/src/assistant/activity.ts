// The activity log's entries, built from auto investigations and smart
// notification decisions: heading, lines, camera, time and what to refer to.
import { isObject } from '../core/api/request';
import type { CameraView } from '../core/state';

export interface ActivityEntry {
  key: string;
  atMs: number;
  cameraId: string | null;
  heading: string;
  lines: string[];
  caseId: string | null;
  reference: string | null;
}

type CameraOf = (id: string | null | undefined) => CameraView | undefined;

const text = (x: unknown): string => (typeof x === 'string' ? x : '');
const texts = (x: unknown): string[] => (Array.isArray(x) ? x.map(String) : []);

export const humanise = (kind: string): string => kind.replace(/[_.-]+/g, ' ').trim();
const firstUpper = (s: string): string => s.charAt(0).toUpperCase() + s.slice(1);
export const cameraName = (camera: CameraOf, id: string | null | undefined): string => camera(id)?.name ?? 'a removed camera';

const INCIDENT_STATE: Record<string, string> = {
  investigating: 'I am investigating it now.',
  failed: 'I could not finish looking at it.',
};

const DECISION: Record<string, string> = {
  send_now: 'I notified you.',
  group: 'I put it with a notification about the same thing.',
  suppress: 'I did not notify you.',
  passed: 'I did not decide in time, so the ordinary notification went out.',
};

export function incidentEntry(raw: unknown, camera: CameraOf): ActivityEntry {
  const x = isObject(raw) ? raw : {};
  const cameras = texts(x.camera_ids);
  const events = texts(x.event_ids);
  const caseId = text(x.case_id) || null;
  let heading: string;
  if (x.kind === 'audit') {
    const anomaly = isObject(x.anomaly) ? text(x.anomaly.kind) : '';
    heading = "Something unusual in the recorder's log" + (anomaly ? `: ${humanise(anomaly)}` : '');
  } else {
    const kinds = texts(x.event_kinds).map(humanise);
    heading = firstUpper(kinds.length ? kinds.join(', ') : 'Activity');
    if (cameras.length) heading += ` at ${cameras.map((id) => cameraName(camera, id)).join(', ')}`;
  }
  const lines: string[] = [];
  if (text(x.reason)) lines.push(text(x.reason));
  if (text(x.outcome)) lines.push(text(x.outcome));
  else if (x.state === 'pending') lines.push(x.score == null ? 'I have not looked at it yet.' : 'It is waiting for me to investigate.');
  else if (typeof x.state === 'string' && Object.hasOwn(INCIDENT_STATE, x.state)) lines.push(INCIDENT_STATE[x.state]);
  return {
    key: `i:${text(x.id)}`,
    atMs: Date.parse(text(x.started_at)),
    cameraId: cameras[0] ?? null,
    heading,
    lines,
    caseId,
    reference: events.length ? `event ${events[0]}` : caseId ? `investigation ${caseId}` : null,
  };
}

export function decisionEntry(raw: unknown, camera: CameraOf): ActivityEntry {
  const x = isObject(raw) ? raw : {};
  const cameraId = text(x.camera_id) || null;
  const lines: string[] = [];
  if (text(x.summary)) lines.push(text(x.summary));
  if (x.after_sent === true) lines.push('It belonged with a notification that had already gone out, so nothing more was sent.');
  else if (typeof x.action === 'string' && Object.hasOwn(DECISION, x.action)) lines.push(DECISION[x.action]);
  if (text(x.reason)) lines.push(text(x.reason));
  lines.push(...texts(x.actions));
  return {
    key: `d:${text(x.event_id)}`,
    atMs: Date.parse(text(x.occurred_at)),
    cameraId,
    heading: text(x.title) || `${firstUpper(humanise(text(x.kind)))} at ${cameraName(camera, cameraId)}`,
    lines,
    caseId: null,
    reference: `event ${text(x.event_id)}`,
  };
}

/** Both sources as one log, oldest first; entries without a valid time are left out. */
export function activityEntries(incidents: unknown[], decisions: unknown[], camera: CameraOf): ActivityEntry[] {
  return [...incidents.map((x) => incidentEntry(x, camera)), ...decisions.map((x) => decisionEntry(x, camera))]
    .filter((e) => Number.isFinite(e.atMs))
    .sort((a, b) => a.atMs - b.atMs);
}

/** The message a reply about an entry starts a new chat with. */
export function replyText(entry: ActivityEntry, reply: string, camera: CameraOf, day: string, time: string): string {
  const cam = camera(entry.cameraId);
  const on = cam ? ` on ${cam.name}` : '';
  const ref = entry.reference ? `, ${entry.reference}` : '';
  return `About what you looked into on ${day} at ${time}${on} (“${entry.heading}”${ref}): ${reply.trim()}`;
}
