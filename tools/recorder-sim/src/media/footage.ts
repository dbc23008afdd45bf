// The simulator's recordings: which media each stream path plays, what each
// camera recorded (times relative to when the simulator started or was last
// reset), and the windows and stills cut from them.
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { placeFragment, readFootage, type Footage } from './fmp4.js';

/** Made by tools/recorder-sim/media/make-footage.sh; tests point here with SIM_FOOTAGE. */
export const FOOTAGE_DIR =
  process.env.SIM_FOOTAGE ?? resolve(dirname(fileURLToPath(import.meta.url)), '../../../../build/footage');

const SECOND = 1000;
const HOUR = 3_600_000;
const STILL_WIDTHS = [160, 320, 640];

export type Range = [number, number];

export interface FootageCamera {
  id: string;
  path: string;
  /** The media file its main stream plays; `_sub` paths play the small copy. */
  media: 'main' | 'vp9' | 'heavy';
  /** What it recorded, as offsets from the base time; the last range stays open up to now. */
  recorded: (base: number) => Range[];
}

// The front door records with holes of 1 s, 10 s, 40 s and 2 minutes and is
// still recording; the garage recorded only during the front door's last
// long hole, so the two together leave no gap there.
export const FOOTAGE_CAMERAS: FootageCamera[] = [
  {
    id: 'cam-front',
    path: 'front_door',
    media: 'main',
    recorded: (b) => [
      [b, b + 300 * SECOND],
      [b + 301 * SECOND, b + 600 * SECOND],
      [b + 610 * SECOND, b + 900 * SECOND],
      [b + 940 * SECOND, b + 1200 * SECOND],
      [b + 1320 * SECOND, Infinity],
    ],
  },
  { id: 'cam-garage', path: 'garage', media: 'main', recorded: (b) => [[b + 1200 * SECOND, b + 1320 * SECOND]] },
  { id: 'cam-vp9', path: 'vp9_cam', media: 'vp9', recorded: (b) => [[b, Infinity]] },
  { id: 'cam-heavy', path: 'heavy_cam', media: 'heavy', recorded: (b) => [[b, Infinity]] },
];

const loaded = new Map<string, Footage>();

function media(name: string): Footage {
  let footage = loaded.get(name);
  if (!footage) {
    const file = join(FOOTAGE_DIR, `${name}.mp4`);
    if (!existsSync(file)) throw new Error(`no footage at ${file}: run tools/recorder-sim/media/make-footage.sh`);
    footage = readFootage(file);
    loaded.set(name, footage);
  }
  return footage;
}

export class Recordings {
  /** Footage starts an hour before the simulator started, on a whole second. */
  base = 0;
  /** Ranges a test gave a camera in place of its own (offsets from the base). */
  private readonly recordedInstead = new Map<string, Range[]>();

  constructor() {
    this.reset();
  }

  reset(): void {
    this.base = Math.floor(Date.now() / SECOND) * SECOND - HOUR;
    this.recordedInstead.clear();
  }

  /** From now on the camera recorded these ranges (offsets from the base; an end of Infinity stays open up to now). */
  record(cameraId: string, ranges: Range[]): void {
    this.recordedInstead.set(cameraId, ranges);
  }

  cameras(): readonly FootageCamera[] {
    return FOOTAGE_CAMERAS;
  }

  camera(id: string): FootageCamera | undefined {
    return FOOTAGE_CAMERAS.find((c) => c.id === id);
  }

  byPath(path: string): { camera: FootageCamera; sub: boolean } | undefined {
    const sub = path.endsWith('_sub');
    const camera = FOOTAGE_CAMERAS.find((c) => c.path === (sub ? path.slice(0, -4) : path));
    return camera && { camera, sub };
  }

  /** What the camera recorded up to now; recording runs to the last whole second. */
  ranges(camera: FootageCamera, now = Date.now()): Range[] {
    const until = Math.floor(now / SECOND) * SECOND;
    const instead = this.recordedInstead.get(camera.id);
    const recorded = instead ? instead.map(([s, e]): Range => [this.base + s, this.base + e]) : camera.recorded(this.base);
    return recorded
      .map(([s, e]): Range => [s, Math.min(e, until)])
      .filter(([s, e]) => e > s);
  }

  /**
   * The window from `startMs` for `durationS` seconds: the initialisation
   * segment and every recorded second in it, timed from the window's start.
   * Null when nothing in it was recorded.
   */
  window(path: string, startMs: number, durationS: number): Buffer | null {
    const found = this.byPath(path);
    if (!found) return null;
    const footage = media(found.sub ? 'sub' : found.camera.media);
    const ranges = this.ranges(found.camera);
    const end = startMs + durationS * SECOND;
    const pieces: Buffer[] = [];
    // Fragments begin on whole seconds with a key frame; the first one that
    // begins at or after the start leads, so no time is ever negative.
    for (let at = Math.ceil(startMs / SECOND) * SECOND; at < end; at += SECOND) {
      if (!ranges.some(([s, e]) => s <= at && at + SECOND <= e)) continue;
      const slot = (at / SECOND) % footage.fragments.length;
      pieces.push(placeFragment(footage, slot, (at - startMs) / SECOND));
    }
    return pieces.length === 0 ? null : Buffer.concat([footage.init, ...pieces]);
  }

  /** The key-frame still at or before `atMs` at the smallest width that is wide enough, or null in a gap. */
  still(cameraId: string, atMs: number, width: number): Buffer | null {
    const camera = this.camera(cameraId);
    if (!camera || !this.ranges(camera).some(([s, e]) => s <= atMs && atMs < e)) return null;
    const size = STILL_WIDTHS.find((w) => w >= width) ?? STILL_WIDTHS[STILL_WIDTHS.length - 1];
    const slot = Math.floor(atMs / SECOND) % 60;
    const file = join(FOOTAGE_DIR, 'stills', String(size), `${String(slot).padStart(2, '0')}.jpg`);
    return existsSync(file) ? readFileSync(file) : null;
  }
}
