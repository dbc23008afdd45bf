// The privacy masks of every camera, asked once a minute for the whole page
// and shared by every picture that shows them.
import { useEffect, useState } from 'preact/hooks';
import { isObject } from '../../../core/api/request';
import type { PrivacyCover } from '../../../core/api/cameras';

/** Masks change only when someone edits them; once a minute keeps every picture close enough. */
export const COVERS_MS = 60_000;
/** Until the first answer, pictures stay covered whole; a failed first request is asked again this soon. */
export const FIRST_COVERS_RETRY_MS = 5_000;

export type CoverPoint = [number, number];

export type { PrivacyCover };

export type CoverMap = ReadonlyMap<string, PrivacyCover>;

/** What a store needs of the API object. */
export interface CoverSource {
  privacyCovers: () => Promise<unknown>;
}

const isNumber = (x: unknown): x is number => typeof x === 'number' && Number.isFinite(x);

function readPolygon(x: unknown): CoverPoint[] | null {
  if (!Array.isArray(x)) return null;
  const points: CoverPoint[] = [];
  for (const p of x) {
    if (!Array.isArray(p) || !isNumber(p[0]) || !isNumber(p[1])) return null;
    points.push([p[0], p[1]]);
  }
  return points;
}

/** One entry of the recorder's list, or null when it names no camera. Unreadable polygons are left out. */
export function readCover(x: unknown): PrivacyCover | null {
  if (!isObject(x) || typeof x.camera_id !== 'string') return null;
  const polygons = Array.isArray(x.polygons) ? x.polygons.map((p: unknown) => readPolygon(p)).filter((p): p is CoverPoint[] => p !== null) : [];
  return {
    camera_id: x.camera_id,
    polygons,
    on_camera: x.on_camera === true,
    privacy_revision: isNumber(x.privacy_revision) ? x.privacy_revision : 0,
  };
}

const EMPTY: CoverMap = new Map();

export class PrivacyCoverStore {
  map: CoverMap = EMPTY;
  /** Whether an answer ever arrived: before it, no camera's masks are known. */
  known = false;
  text = '';
  listeners = new Set<(map: CoverMap) => void>();
  timer: ReturnType<typeof setInterval> | undefined;
  askedAt = -Infinity;
  generation = 0;
  seq = 0;
  retry: ReturnType<typeof setTimeout> | undefined;

  constructor(private readonly source: CoverSource) {}

  request(now = Date.now()): void {
    const n = ++this.seq;
    this.askedAt = now;
    this.generation = pageGeneration;
    this.source.privacyCovers().then(
      (answer) => {
        if (n !== this.seq) return;
        const text = JSON.stringify(answer ?? null);
        if (this.known && text === this.text) return;
        this.known = true;
        this.text = text;
        const map = new Map<string, PrivacyCover>();
        for (const entry of Array.isArray(answer) ? answer : []) {
          const cover = readCover(entry);
          if (cover) map.set(cover.camera_id, cover);
        }
        this.map = map;
        for (const listener of this.listeners) listener(map);
      },
      () => {
        // The pictures keep the last covers and the next interval asks again; with none yet, sooner.
        if (n !== this.seq || this.known || this.listeners.size === 0) return;
        clearTimeout(this.retry);
        this.retry = setTimeout(() => this.listeners.size > 0 && !this.known && this.request(), FIRST_COVERS_RETRY_MS);
      },
    );
  }

  subscribe(listener: (map: CoverMap) => void, now = Date.now()): () => void {
    this.listeners.add(listener);
    if (this.listeners.size === 1) {
      listening.add(this);
      if (this.generation !== pageGeneration || now - this.askedAt >= COVERS_MS) this.request(now);
      this.timer = setInterval(() => this.request(), COVERS_MS);
    }
    return () => {
      if (!this.listeners.delete(listener) || this.listeners.size > 0) return;
      clearInterval(this.timer);
      clearTimeout(this.retry);
      this.timer = undefined;
      listening.delete(this);
    };
  }
}

let pageGeneration = 0;
const listening = new Set<PrivacyCoverStore>();
const stores = new WeakMap<CoverSource, PrivacyCoverStore>();

export function coverStoreOf(source: CoverSource): PrivacyCoverStore {
  let store = stores.get(source);
  if (!store) {
    store = new PrivacyCoverStore(source);
    stores.set(source, store);
  }
  return store;
}

/** Asks again at once for every picture shown, after masks were edited. */
export function refreshPrivacyCovers(): void {
  pageGeneration++;
  for (const store of listening) store.request();
}

/**
 * The covers of every camera, from the store of `source`; re-renders when
 * they change. Null until the recorder's first answer: then no camera's
 * masks are known, and a picture is shown or saved only with its covers.
 */
export function useCoverMap(source: CoverSource): CoverMap | null {
  const store = coverStoreOf(source);
  const known = () => (store.known ? store.map : null);
  const [map, setMap] = useState<CoverMap | null>(known);
  useEffect(() => {
    setMap(known());
    return store.subscribe(setMap);
  }, [store]);
  return map;
}
