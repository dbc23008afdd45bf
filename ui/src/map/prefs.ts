// What the map keeps in the user's preferences: the street map ("map_geo":
// home view and camera positions) and the floor plans ("map_plans", each
// plan's picture under its own key). Reading skips malformed entries one by
// one, so a single bad value never costs the user the rest of their map.
import { isObject } from '../core/api/request';
import type { Prefs } from '../core/api';

export const GEO_KEY = 'map_geo';
export const PLANS_KEY = 'map_plans';
export const STREET_TAB = 'street';
export const planImageKey = (id: string) => `map_plan_image_${id}`;

/** The view the street map opens at when no home is saved: most of the inhabited world. */
export const DEFAULT_VIEW: Home = { lat: 20, lng: 0, zoom: 2 };
export const MAX_ZOOM = 19;
export const NAME_LIMIT = 60;
export const DEFAULT_PLAN_NAME = 'Floor plan';
const PLAN_ID = /^[A-Za-z0-9_-]{1,40}$/;

export interface Home {
  lat: number;
  lng: number;
  zoom: number;
}

/** Camera id to [lat, lng] on the street map, or to [x, y] fractions of a plan's picture. */
export type Places = Record<string, [number, number]>;

export interface MapGeo {
  home?: Home;
  places: Places;
}

export interface FloorPlan {
  id: string;
  name: string;
  places: Places;
}

const finite = (x: unknown): x is number => typeof x === 'number' && Number.isFinite(x);
const onEarth = (lat: unknown, lng: unknown): boolean => finite(lat) && finite(lng) && Math.abs(lat) <= 90 && Math.abs(lng) <= 180;
const clamp = (x: number, low: number, high: number) => Math.min(high, Math.max(low, x));
const round = (x: number, decimals: number) => {
  const scale = 10 ** decimals;
  // `+ 0` turns a rounded -0 into 0, so a stored position never reads "-0".
  return Math.round(x * scale) / scale + 0;
};

function readPlaces(raw: unknown, keep: (a: unknown, b: unknown) => boolean): Places {
  const places: Places = {};
  if (!isObject(raw)) return places;
  for (const [id, value] of Object.entries(raw)) {
    if (Array.isArray(value) && value.length >= 2 && keep(value[0], value[1])) places[id] = [value[0], value[1]];
  }
  return places;
}

export function readGeo(raw: unknown): MapGeo {
  if (!isObject(raw)) return { places: {} };
  const places = readPlaces(raw.places, onEarth);
  const home = raw.home;
  if (isObject(home) && onEarth(home.lat, home.lng) && finite(home.zoom)) {
    return { home: { lat: home.lat as number, lng: home.lng as number, zoom: clamp(home.zoom, 0, MAX_ZOOM) }, places };
  }
  return { places };
}

const onPlan = (x: unknown, y: unknown): boolean => finite(x) && finite(y) && x >= 0 && x <= 1 && y >= 0 && y <= 1;

/** The plan's name as shown and stored: trimmed, cut to 60 characters, never empty. */
export function planName(raw: unknown): string {
  const name = typeof raw === 'string' ? raw.trim().slice(0, NAME_LIMIT) : '';
  return name || DEFAULT_PLAN_NAME;
}

export function readPlans(raw: unknown): FloorPlan[] {
  if (!Array.isArray(raw)) return [];
  const seen = new Set<string>();
  const plans: FloorPlan[] = [];
  for (const entry of raw) {
    if (!isObject(entry)) continue;
    const id = entry.id;
    // "street" names the street map's tab, so a plan can't have it.
    if (typeof id !== 'string' || !PLAN_ID.test(id) || id === STREET_TAB || seen.has(id)) continue;
    seen.add(id);
    plans.push({ id, name: planName(entry.name), places: readPlaces(entry.places, onPlan) });
  }
  return plans;
}

/** Longitude brought into -180..180, as the world copies of the map repeat it. */
export function wrapLng(lng: number): number {
  if (lng >= -180 && lng <= 180) return lng;
  const wrapped = ((((lng + 180) % 360) + 360) % 360) - 180;
  return wrapped === -180 && lng > 0 ? 180 : wrapped;
}

/** A street position as stored: latitude held within -90..90, longitude wrapped, 6 decimals. */
export function streetPoint(lat: number, lng: number): [number, number] {
  return [round(clamp(lat, -90, 90), 6), round(wrapLng(lng), 6)];
}

/** A plan position as stored: each fraction held within 0..1, 4 decimals. */
export function planPoint(x: number, y: number): [number, number] {
  return [round(clamp(x, 0, 1), 4), round(clamp(y, 0, 1), 4)];
}

/** A new plan's id: the time in base 36 and six random base-36 characters. */
export function newPlanId(now = Date.now(), random = Math.random): string {
  let tail = '';
  for (let i = 0; i < 6; i++) tail += Math.floor(random() * 36).toString(36);
  return `fp_${now.toString(36)}${tail}`;
}

/** The plan's picture: the stored one when it is an image address, else one added during this visit. */
export function planImage(prefs: Prefs, id: string, added: ReadonlyMap<string, string>): string | null {
  const stored = prefs[planImageKey(id)];
  if (typeof stored === 'string' && stored.startsWith('data:image/')) return stored;
  return added.get(id) ?? null;
}

/** Pictures added during this visit live here too, so a plan shows even before the preferences are read again. */
export const addedImages = new Map<string, string>();

/** What the recorder keeps for one user, in characters of JSON. */
export const PREFS_BUDGET = 8_000_000;

/**
 * Whether a new picture still fits the preferences' budget. Pictures added
 * during this visit count even when the preferences in hand don't hold them
 * yet, so two plans added in a row can't both slip under the limit.
 */
export function roomFor(prefs: Prefs, added: ReadonlyMap<string, string>, picture: string): boolean {
  let used = JSON.stringify(prefs).length;
  for (const [id, image] of added) {
    if (typeof prefs[planImageKey(id)] !== 'string') used += image.length;
  }
  return used + picture.length <= PREFS_BUDGET;
}
