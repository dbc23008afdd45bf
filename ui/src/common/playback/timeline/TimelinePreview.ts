// The preview stills under the pointer: one request at a time, paced to how
// fast the recorder answers, with misses remembered, quiet spells after
// failures, and a small cache of pictures. Time, timers, requests and object
// URLs come from its environment, so its rules run under a fake clock.
import { count } from '../probe';
import { objectAddress, releaseObjectAddress } from '../../../core/address';

export interface StillTarget {
  cameraId: string;
  atMs: number;
  /** The camera's privacy revision; a new revision is a new picture. */
  mask: number;
}

export type PreviewMode = 'rest' | 'follow' | 'held';
export type StillOutcome = { kind: 'image'; blob: Blob } | { kind: 'aborted' | 'missing' | 'timeout' | 'failed' };

export interface PreviewEnv {
  fetchStill: (target: StillTarget, signal: AbortSignal) => Promise<Blob>;
  now: () => number;
  setTimer: (fn: () => void, ms: number) => unknown;
  clearTimer: (timer: unknown) => void;
  makeUrl: (blob: Blob) => string;
  revokeUrl: (url: string) => void;
  /** Something shown may have changed. */
  onChange: () => void;
}

export interface ShownStill {
  url: string;
  stale: boolean;
}

// While the pointer rests, a request waits this long after the target changed.
export const REST_DEBOUNCE_MS = 140;
// While a drag follows the clock, requests start at most this often.
export const FOLLOW_SPACING_MS = 150;
// How long a request for a still nobody wants any more may run: twice the
// last answer's time, within these bounds.
export const MIN_PATIENCE_MS = 400;
export const MAX_PATIENCE_MS = 1_600;
export const CACHE_PICTURES = 120;
export const PICTURE_FRESH_MS = 600_000;
export const MISS_AFTER_404_MS = 30_000;
export const MISS_AFTER_FAILURE_MS = 5_000;
export const MAX_MISSES = 400;
export const QUIET_AFTER_504_MS = 15_000;
export const QUIET_AFTER_FAILURE_MS = 5_000;

export const stillKey = (t: StillTarget): string => `${t.cameraId}|${t.atMs}|${t.mask}`;

/** What a failed still request means for the pacing. */
export function stillFailure(error: unknown, signal: AbortSignal): StillOutcome['kind'] {
  if (signal.aborted) return 'aborted';
  const status = (error as { status?: unknown } | null)?.status;
  return status === 404 ? 'missing' : status === 504 ? 'timeout' : 'failed';
}

interface Picture {
  url: string;
  born: number;
}

interface Flight {
  key: string;
  startedAt: number;
  controller: AbortController;
  slow: boolean;
}

export function browserPreviewEnv(fetchStill: PreviewEnv['fetchStill'], onChange: () => void): PreviewEnv {
  return {
    fetchStill,
    onChange,
    now: () => Date.now(),
    setTimer: (fn, ms) => setTimeout(fn, ms),
    clearTimer: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
    makeUrl: (blob) => {
      count('objectUrls');
      return objectAddress(blob);
    },
    revokeUrl: (url) => {
      count('objectUrls', -1);
      releaseObjectAddress(url);
    },
  };
}

export class TimelinePreview {
  private readonly env: PreviewEnv;
  /** In least-recently-used order: a Map keeps insertion order. */
  private readonly pictures = new Map<string, Picture>();
  private readonly misses = new Map<string, number>();
  private wanted: StillTarget | null = null;
  private mode: PreviewMode = 'rest';
  private wantedAt = 0;
  private flight: Flight | null = null;
  private lastStart = -Infinity;
  private nearest: StillTarget | null = null;
  private patienceMs = MIN_PATIENCE_MS;
  private pausesOnly = false;
  private quietUntil = 0;
  private startTimer: unknown = null;
  private patienceTimer: unknown = null;
  private disposed = false;

  constructor(env: PreviewEnv) {
    this.env = env;
  }

  get patience(): number {
    return this.patienceMs;
  }

  get waitsForPauses(): boolean {
    return this.pausesOnly;
  }

  want(target: StillTarget | null, mode: PreviewMode): void {
    if (this.disposed) return;
    const sameTarget = target && this.wanted ? stillKey(target) === stillKey(this.wanted) : target === this.wanted;
    if (sameTarget && mode === this.mode) return;
    this.wanted = target;
    this.mode = mode;
    this.wantedAt = this.env.now();
    if (!target) {
      this.cancelStart();
      this.abortFlight(false);
      this.nearest = null;
      return;
    }
    const key = stillKey(target);
    const picture = this.fresh(key);
    if (picture) {
      this.pictures.delete(key);
      this.pictures.set(key, picture);
      this.nearest = target;
    }
    this.arm();
  }

  shown(target: StillTarget | null, mode: PreviewMode): ShownStill | null {
    if (!target) return null;
    const exact = this.fresh(stillKey(target));
    if (exact) return { url: exact.url, stale: false };
    if (this.missed(stillKey(target)) || mode === 'held' || !this.nearest) return null;
    if (this.nearest.cameraId !== target.cameraId || this.nearest.mask !== target.mask) return null;
    const near = this.fresh(stillKey(this.nearest));
    return near ? { url: near.url, stale: true } : null;
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.cancelStart();
    this.cancelPatience();
    this.flight?.controller.abort();
    this.flight = null;
    for (const picture of this.pictures.values()) this.env.revokeUrl(picture.url);
    this.pictures.clear();
  }

  private fresh(key: string): Picture | null {
    const picture = this.pictures.get(key);
    return picture && this.env.now() - picture.born < PICTURE_FRESH_MS ? picture : null;
  }

  private missed(key: string): boolean {
    const until = this.misses.get(key);
    return until !== undefined && until > this.env.now();
  }

  private needed(): StillTarget | null {
    const target = this.wanted;
    if (!target || this.mode === 'held') return null;
    const key = stillKey(target);
    return this.fresh(key) || this.missed(key) ? null : target;
  }

  private arm(): void {
    this.cancelStart();
    const target = this.needed();
    if (!target) return;
    const now = this.env.now();
    const flight = this.flight;
    if (flight) {
      if (flight.key !== stillKey(target) && !flight.controller.signal.aborted && this.patienceTimer === null) {
        this.patienceTimer = this.env.setTimer(() => {
          this.patienceTimer = null;
          const wanted = this.wanted;
          if (this.flight === flight && (!wanted || stillKey(wanted) !== flight.key)) this.abortFlight(true);
        }, Math.max(0, flight.startedAt + this.patienceMs - now));
      }
      return;
    }
    const paced =
      this.mode === 'rest' || this.pausesOnly ? this.wantedAt + REST_DEBOUNCE_MS : this.lastStart + FOLLOW_SPACING_MS;
    const at = Math.max(now, this.quietUntil, paced);
    this.startTimer = this.env.setTimer(() => {
      this.startTimer = null;
      this.start();
    }, at - now);
  }

  private start(): void {
    const target = this.needed();
    if (this.disposed || this.flight || !target) return;
    const flight: Flight = {
      key: stillKey(target),
      startedAt: this.env.now(),
      controller: new AbortController(),
      slow: false,
    };
    this.flight = flight;
    this.lastStart = flight.startedAt;
    const signal = flight.controller.signal;
    this.env.fetchStill(target, signal).then(
      (blob) => this.ended(flight, target, { kind: 'image', blob }),
      (error: unknown) => this.ended(flight, target, { kind: stillFailure(error, signal) } as StillOutcome),
    );
  }

  private ended(flight: Flight, target: StillTarget, outcome: StillOutcome): void {
    if (this.disposed || this.flight !== flight) return;
    const now = this.env.now();
    const key = flight.key;
    switch (outcome.kind) {
      case 'aborted':
        if (flight.slow) {
          if (this.patienceMs >= MAX_PATIENCE_MS) this.pausesOnly = true;
          this.patienceMs = Math.min(MAX_PATIENCE_MS, this.patienceMs * 2);
        }
        break;
      case 'image': {
        const old = this.pictures.get(key);
        if (old) this.env.revokeUrl(old.url);
        this.pictures.delete(key);
        this.pictures.set(key, { url: this.env.makeUrl(outcome.blob), born: now });
        const wanted = this.wanted;
        const sameFeed = wanted !== null && wanted.cameraId === target.cameraId && wanted.mask === target.mask;
        if (sameFeed || (this.nearest !== null && stillKey(this.nearest) === key)) this.nearest = target;
        this.answered(now - flight.startedAt);
        this.trim(now);
        break;
      }
      case 'missing':
        this.miss(key, now + MISS_AFTER_404_MS);
        this.answered(now - flight.startedAt);
        break;
      case 'timeout':
        this.miss(key, now + MISS_AFTER_FAILURE_MS);
        this.quietUntil = now + QUIET_AFTER_504_MS;
        break;
      case 'failed':
        this.miss(key, now + MISS_AFTER_FAILURE_MS);
        this.quietUntil = now + QUIET_AFTER_FAILURE_MS;
        break;
    }
    this.flight = null;
    this.cancelPatience();
    this.env.onChange();
    this.arm();
  }

  private answered(elapsedMs: number): void {
    this.patienceMs = Math.min(MAX_PATIENCE_MS, Math.max(MIN_PATIENCE_MS, 2 * elapsedMs));
    this.pausesOnly = false;
  }

  private miss(key: string, until: number): void {
    if (this.misses.size >= MAX_MISSES) this.misses.clear();
    this.misses.set(key, until);
  }

  private trim(now: number): void {
    const keep = this.nearest ? stillKey(this.nearest) : null;
    for (const [key, picture] of this.pictures) {
      if (key === keep) continue;
      if (now - picture.born > PICTURE_FRESH_MS || this.pictures.size > CACHE_PICTURES) {
        this.env.revokeUrl(picture.url);
        this.pictures.delete(key);
      }
    }
  }

  private abortFlight(slow: boolean): void {
    if (!this.flight) return;
    this.flight.slow = slow;
    this.flight.controller.abort();
  }

  private cancelStart(): void {
    if (this.startTimer !== null) this.env.clearTimer(this.startTimer);
    this.startTimer = null;
  }

  private cancelPatience(): void {
    if (this.patienceTimer !== null) this.env.clearTimer(this.patienceTimer);
    this.patienceTimer = null;
  }
}
