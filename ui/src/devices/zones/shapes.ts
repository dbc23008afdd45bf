// The editor's shapes and what a save changes: which masks are new or
// gone, whether the camera is involved, and the words of the summary and
// the confirmations.
import type { Zone, ZoneKind, ZoneSet } from '../../core/api';
import type { Point } from './geometry';

export interface Shape extends Zone {
  key: string;
  points: Point[];
}

export const KIND_LABELS: Record<ZoneKind, string> = { include: 'Watch only here', ignore: 'Ignore here', privacy: 'Privacy mask' };
export const KINDS: ZoneKind[] = ['include', 'ignore', 'privacy'];

let counter = 0;
export const newKey = () => `new-${++counter}`;

export const shapesOf = (set: ZoneSet): Shape[] =>
  set.zones.map((z) => ({ ...z, key: z.id ?? newKey(), points: z.points.map(([x, y]) => [x, y] as Point) }));

/** The shapes as they are sent: ids only for saved ones, names trimmed. */
export const toZones = (shapes: Shape[]): Zone[] =>
  shapes.map((s) => ({ ...(s.id ? { id: s.id } : {}), kind: s.kind, name: s.name.trim(), points: s.points, enabled: s.enabled }));

export const isDirty = (working: Shape[], saved: Shape[]) => JSON.stringify(toZones(working)) !== JSON.stringify(toZones(saved));

const masks = (shapes: Shape[]) => shapes.filter((s) => s.kind === 'privacy' && s.enabled);
const identity = (s: Shape) => `${s.id ?? s.key}|${JSON.stringify(s.points)}`;

export const privacySignature = (shapes: Shape[]) =>
  masks(shapes)
    .map((s) => `${s.id ?? 'new'}|${JSON.stringify(s.points)}`)
    .sort()
    .join(';');

export interface MaskChange {
  added: number;
  removed: number;
  remaining: boolean;
  changed: boolean;
}

/** New or moved masks count as added; removed, switched off or moved ones as removed. */
export function maskChange(working: Shape[], saved: Shape[]): MaskChange {
  const before = new Set(masks(saved).map(identity));
  const after = new Set(masks(working).map(identity));
  return {
    added: masks(working).filter((s) => !before.has(identity(s))).length,
    removed: masks(saved).filter((s) => !after.has(identity(s))).length,
    remaining: masks(working).length > 0,
    changed: privacySignature(working) !== privacySignature(saved),
  };
}

export function cameraInvolved(change: MaskChange, masking: string): boolean {
  if (!change.changed) return false;
  return change.remaining ? masking !== 'unsupported' : masking !== 'unsupported' && masking !== 'unknown';
}

export const hasMask = (shapes: Shape[]) => masks(shapes).length > 0;

/** The "Detection zones" row of the drawer's summary. */
export function zonesSummary(zones: Zone[]): string {
  const on = (kind: ZoneKind) => zones.filter((z) => z.kind === kind && z.enabled).length;
  const off = zones.filter((z) => z.kind !== 'privacy' && !z.enabled).length;
  const parts = [on('include') && `${on('include')} watched`, on('ignore') && `${on('ignore')} ignored`].filter((x) => x);
  const text = parts.length ? parts.join(', ') : 'The whole picture is watched';
  return off ? `${text}, ${off} switched off` : text;
}

export function masksSummary(set: ZoneSet): string {
  const n = set.zones.filter((z) => z.kind === 'privacy' && z.enabled).length;
  if (n === 0) return 'None';
  const m = set.camera_masking;
  const state = m?.state ?? 'unknown';
  const where =
    state === 'on_camera'
      ? m?.video_checked
        ? 'Blacked out by the camera'
        : 'Given to the camera, not yet seen in its video'
      : ['pending', 'ready', 'checking'].includes(state)
        ? 'Waiting for the camera'
        : 'Hidden in pictures only';
  return `${n} · ${where}`;
}

const canMask = (state: string) => ['ready', 'pending', 'on_camera'].includes(state);

/** What the camera will be asked to do, in the confirmation's words. */
export function cameraText(name: string, state: string, change: MaskChange | null): string {
  if (change && !change.remaining)
    return `${name} may be blacking these areas out itself. The recorder will ask it to stop, so from then on they show in live video and in new recordings again.`;
  const can = canMask(state);
  let text = can
    ? `${name} can black areas out itself, and the recorder will ask it to. From then on they are missing from live video and from recordings, and footage recorded with a mask cannot be uncovered later.`
    : `If ${name} can black areas out itself, the recorder will ask it to. From then on they would be missing from live video and from recordings, and footage recorded with a mask cannot be uncovered later.`;
  if (change && change.removed > 0) {
    const n = change.removed;
    const [The, the, it] = n === 1 ? ['The area', 'the area', 'it'] : [`The ${n} areas`, `the ${n} areas`, 'they'];
    text += can
      ? ` ${The} you removed, switched off or moved will show in live video and new recordings again.`
      : ` If the camera blacks out ${the} you removed, switched off or moved, ${it} will show in live video and new recordings again.`;
  }
  return text;
}

export function saveConfirmation(name: string, state: string, change: MaskChange): { title: string; button: string; body: string[] } {
  const involved = cameraInvolved(change, state);
  const [title, button] = !involved
    ? ['Black these areas out of stored pictures?', 'Save and black out']
    : !change.remaining
      ? ['Remove the masks from the camera too?', 'Save and remove']
      : change.removed > 0
        ? ['Update the masks on the camera too?', 'Save and update the camera']
        : ['Black these areas out on the camera too?', 'Save and black out'];
  const body: string[] = [];
  if (involved) body.push(cameraText(name, state, change));
  if (change.added > 0)
    body.push(
      `Stored event pictures of ${name} will be blacked out in ${change.added === 1 ? 'this area' : 'these areas'} too, starting in about a minute. That cannot be undone: removing the mask later does not bring those pictures back.`,
    );
  return { title, button, body };
}
