// What the users screen derives from the recorder's answers: names, camera
// limits, the password and username rules and the audit log's texts.
import type { AuditEntry, RecorderUser } from '../core/api';
import { reduceCameras } from '../common/CameraPicker';
import type { Tone } from '../kit';

export interface RoleInfo {
  role: string;
  label: string;
  description: string;
}

export const ROLES: RoleInfo[] = [
  { role: 'owner', label: 'Owner', description: 'Full control of the recorder. Has the same permissions as an admin.' },
  { role: 'admin', label: 'Admin', description: 'Full control: cameras, recording policies, storage, users and system settings.' },
  {
    role: 'operator',
    label: 'Operator',
    description: 'Everything a viewer can do, plus acknowledge events, export clips and move PTZ cameras. Cannot change configuration.',
  },
  {
    role: 'viewer',
    label: 'Viewer',
    description: 'Watch live and recorded video and download clips. Can read events, settings and the audit log, but cannot change anything.',
  },
  {
    role: 'audit',
    label: 'Audit',
    description: 'Read the audit log, events, and camera, policy, user and storage details. No live view, playback or downloads, and no changes.',
  },
];

/** Roles a user can be given here: never the owner's. */
export const GIVABLE_ROLES = ['admin', 'operator', 'viewer', 'audit'];

export const roleInfo = (role: string): RoleInfo | undefined => ROLES.find((r) => r.role === role);
export const roleLabel = (role: string) => roleInfo(role)?.label ?? role;

/** The role choice for a user: their current role first when it cannot be given. */
export const roleChoices = (current?: string) =>
  current !== undefined && !GIVABLE_ROLES.includes(current) ? [current, ...GIVABLE_ROLES] : GIVABLE_ROLES;

export const isAdministratorRole = (role: string) => role === 'admin' || role === 'owner';

export function shownName(user: Pick<RecorderUser, 'display_name' | 'username'>): string {
  return user.display_name?.trim() || user.username;
}

export function initials(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  const letters = words.length > 1 ? [...words[0]][0] + [...words[words.length - 1]][0] : [...name.trim()].slice(0, 2).join('');
  return letters.toUpperCase();
}

/** Limited to some cameras: an administrator's list never counts. */
export const isLimited = (user: RecorderUser) => user.camera_scope === 'listed' && !isAdministratorRole(user.role);

/** The recorder knows camera limits when any user carries a scope. */
export const limitsSupported = (users: RecorderUser[]) => users.some((u) => u.camera_scope !== undefined);

const plural = (n: number, one: string, many: string) => (n === 1 ? one : many);

/** "All cameras", "No cameras", "2 of 5 cameras" or, with no camera list, "2 cameras". */
export function camerasText(user: RecorderUser, cameraIds: readonly string[]): string {
  if (!isLimited(user)) return 'All cameras';
  const ids = user.camera_ids ?? [];
  const n = cameraIds.length ? reduceCameras(ids, cameraIds).length : ids.length;
  if (n === 0) return 'No cameras';
  return cameraIds.length
    ? `${n} of ${cameraIds.length} ${plural(cameraIds.length, 'camera', 'cameras')}`
    : `${n} ${plural(n, 'camera', 'cameras')}`;
}

export const MIN_PASSWORD = 12;

/** The password counts as typed: spaces are characters too. */
export function passwordProblem(password: string): string | null {
  if (password.length >= MIN_PASSWORD) return null;
  if (password === '') return 'Enter a password.';
  const n = MIN_PASSWORD - password.length;
  return `${n} more ${plural(n, 'character', 'characters')} needed.`;
}

/** `taken` holds the usernames in use, lower-cased. */
export function usernameProblem(username: string, taken: ReadonlySet<string>): string | null {
  const name = username.trim();
  if (!name) return 'Enter a username.';
  if (/\s/.test(name)) return 'A username cannot contain spaces.';
  if (taken.has(name.toLowerCase())) return 'This username is already in use.';
  return null;
}

/** By shown name, ignoring case and accents, in the browser's order. */
export function sortUsers(users: RecorderUser[]): RecorderUser[] {
  const collator = new Intl.Collator(undefined, { sensitivity: 'base' });
  return [...users].sort((a, b) => collator.compare(shownName(a), shownName(b)));
}

/** A sign-in time in 1970 or earlier is the recorder's "never". */
export function lastSignIn(user: RecorderUser): Date | null {
  if (!user.last_login_at) return null;
  const when = new Date(user.last_login_at);
  return Number.isNaN(when.getTime()) || when.getUTCFullYear() <= 1970 ? null : when;
}

const SHORT_ID = 12;

/** Long ids are cut to their first 8 characters. */
export const shortId = (id: string) => (id.length > SHORT_ID ? `${id.slice(0, 8)}…` : id);

export function actorText(entry: AuditEntry, users: RecorderUser[]): string {
  if (entry.actor_kind === 'system') return 'System';
  const known = entry.actor_id ? users.find((u) => u.id === entry.actor_id) : undefined;
  if (known) return known.username;
  if (entry.actor_id) return shortId(entry.actor_id);
  return entry.actor_kind || '—';
}

export type OutcomeFilter = 'all' | 'failures';

export function auditMatches(entries: AuditEntry[], users: RecorderUser[], outcome: OutcomeFilter, find: string): AuditEntry[] {
  const text = find.trim().toLowerCase();
  return entries.filter(
    (e) =>
      (outcome === 'all' || e.outcome !== 'success') &&
      (!text || [e.action, actorText(e, users), e.actor_id].some((field) => (field ?? '').toLowerCase().includes(text))),
  );
}

export function outcomeBadge(outcome: string): { text: string; tone: Tone } {
  if (outcome === 'success') return { text: 'Success', tone: 'ok' };
  if (outcome === 'failure') return { text: 'Failed', tone: 'danger' };
  if (outcome === 'denied') return { text: 'Denied', tone: 'danger' };
  return { text: outcome, tone: 'danger' };
}

/** "3 users · 1 disabled". */
export function headLine(users: RecorderUser[]): string {
  const disabled = users.filter((u) => !u.is_active).length;
  const line = `${users.length} ${plural(users.length, 'user', 'users')}`;
  return disabled ? `${line} · ${disabled} disabled` : line;
}
