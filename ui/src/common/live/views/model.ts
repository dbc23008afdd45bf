// Saved views and camera tours as kept in the user's preferences, and the
// pages a tour steps through. Pure: what is read is checked, nothing is trusted.
import type { CameraView } from '../../../core/state';

export const VIEWS_KEY = 'saved_views';
export const TOURS_KEY = 'camera_tours';
export const NAME_MAX = 40;
export const DWELL_MIN_S = 3;
export const DWELL_MAX_S = 600;
export const DWELL_DEFAULT_S = 10;

export interface SavedView {
  id: string;
  name: string;
  cameras: string[];
}

export type TourMode = 'views' | 'cameras';

export interface CameraTour {
  id: string;
  name: string;
  dwell_s: number;
  mode: TourMode;
  views: string[];
}

export interface TourPage {
  title: string;
  ids: string[];
}

const isText = (x: unknown): x is string => typeof x === 'string' && x !== '';
const isEntry = (x: unknown): x is Record<string, unknown> =>
  typeof x === 'object' && x !== null && !Array.isArray(x) && isText((x as Record<string, unknown>).id) && isText((x as Record<string, unknown>).name);
const ids = (x: unknown): string[] => (Array.isArray(x) ? x.filter(isText) : []);

export function readViews(value: unknown): SavedView[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter((x) => isEntry(x) && Array.isArray(x.cameras))
    .map((x) => ({ id: x.id as string, name: x.name as string, cameras: ids(x.cameras) }));
}

export function clampDwell(seconds: number): number {
  return Math.min(DWELL_MAX_S, Math.max(DWELL_MIN_S, seconds));
}

function readDwell(x: unknown): number {
  const n = typeof x === 'number' ? x : Number.NaN;
  return clampDwell(Number.isFinite(n) && n !== 0 ? n : DWELL_DEFAULT_S);
}

export function readTours(value: unknown): CameraTour[] {
  if (!Array.isArray(value)) return [];
  return value.filter(isEntry).map((x) => ({
    id: x.id as string,
    name: x.name as string,
    dwell_s: readDwell(x.dwell_s),
    mode: x.mode === 'cameras' ? 'cameras' : 'views',
    views: ids(x.views),
  }));
}

const ID_ALPHABET = 'abcdefghijklmnopqrstuvwxyz0123456789';

/** 8 random base-36 characters. */
export function newId(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(8));
  // 252 is the largest multiple of 36 below 256: values above it would favour some characters.
  let id = '';
  while (id.length < 8) {
    for (const b of bytes) if (b < 252 && id.length < 8) id += ID_ALPHABET[b % 36];
    crypto.getRandomValues(bytes);
  }
  return id;
}

/** Appends an entry without an id (giving it one), or replaces the entry with its id. */
export function upsert<T extends { id: string }>(list: readonly T[], entry: Omit<T, 'id'> & { id?: string }): { list: T[]; saved: T } {
  const saved = { ...entry, id: entry.id || newId() } as T;
  const at = list.findIndex((x) => x.id === saved.id);
  return { list: at === -1 ? [...list, saved] : list.map((x, i) => (i === at ? saved : x)), saved };
}

/** The tours that list a view, for the question before it is deleted. */
export function toursUsing(tours: readonly CameraTour[], viewId: string): CameraTour[] {
  return tours.filter((t) => t.views.includes(viewId));
}

/** The tours with a deleted view taken out of every one; null when no tour listed it. */
export function toursWithout(tours: readonly CameraTour[], viewId: string): CameraTour[] | null {
  if (toursUsing(tours, viewId).length === 0) return null;
  return tours.map((t) => ({ ...t, views: t.views.filter((v) => v !== viewId) }));
}

/** The pages of a tour: one per camera that is not offline, or one per listed view that still has cameras. */
export function tourPages(tour: CameraTour, views: readonly SavedView[], cameras: readonly CameraView[]): TourPage[] {
  if (tour.mode === 'cameras') {
    return cameras.filter((c) => c.status !== 'offline').map((c) => ({ title: c.name, ids: [c.id] }));
  }
  return tour.views
    .map((id) => views.find((v) => v.id === id))
    .filter((v): v is SavedView => !!v && v.cameras.length > 0)
    .map((v) => ({ title: v.name, ids: v.cameras }));
}

/** Whole seconds until the next step, at least 1. */
export function nextIn(startMs: number, nowMs: number, dwellS: number): number {
  const period = dwellS * 1000;
  const e = Math.max(0, nowMs - startMs) % period;
  return Math.max(1, Math.ceil((period - e) / 1000));
}

/** "1 camera", "3 cameras". */
export function count(n: number, one: string, many = `${one}s`): string {
  return `${n} ${n === 1 ? one : many}`;
}

/** Two names are the same view name when they match, trimmed and ignoring case. */
export function sameName(a: string, b: string): boolean {
  return a.trim().toLowerCase() === b.trim().toLowerCase();
}
