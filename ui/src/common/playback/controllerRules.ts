// The playback controller's decisions, apart from its timers and players:
// which mode a view is in, when the position jumped, which tile feeds the
// clock, and when a tile has footage or has drifted. It does no I/O and
// reads no clock.
import type { CoverageTimeline, TransportMediaState, TransportView } from '../../core/wasm';

export type PlaybackMode = 'live' | 'gap' | 'recorded';
export type TileState = 'none' | 'loading' | 'playing' | 'buffering' | 'failed' | 'ended';

export interface TileReport {
  state: TileState;
  /** When the state last changed (ms). */
  since: number;
  /** The tile's last footage time, or null. */
  time: number | null;
}

export interface PositionSample {
  pos: number;
  at: number;
}

// A position further than this from where the last sync left it, beyond the
// movement the clock itself explains, is a jump every tile must follow.
export const JUMP_MS = 3_000;
// A tile's time this close to the clock (plus a second per unit of speed) agrees with it.
export const IN_SYNC_MS = 2_000;
// A tile still loading counts as loading for this long; after that the clock runs on without it.
export const TILE_LOADING_MS = 8_000;
// A tile has footage here when it recorded within this long from the position.
export const TILE_FOOTAGE_MS = 1_000;
// A tile further than this (plus a second per unit of speed) from the clock is sent back to it ...
export const TILE_DRIFT_MS = 1_500;
// ... but not more often than this, so that a slow tile can land before it is moved again.
export const TILE_RESEEK_MS = 3_000;

export function playbackMode(view: TransportView | null): PlaybackMode {
  if (!view || view.live) return 'live';
  return view.in_gap ? 'gap' : 'recorded';
}

const speedOf = (view: TransportView) => (view.speed !== null && Number.isFinite(view.speed) ? view.speed : 1);

export function isJump(sample: PositionSample | null, view: TransportView, now: number): boolean {
  if (!sample || view.live) return false;
  const expected = Math.abs((now - sample.at) * speedOf(view));
  return Math.abs(view.position_ms - sample.pos) > JUMP_MS + 2 * expected;
}

/** The first shown camera whose tile plays in step with the clock. */
export function inSyncTile(
  cameraIds: readonly string[],
  reports: ReadonlyMap<string, TileReport>,
  view: TransportView,
): string | null {
  const tolerance = IN_SYNC_MS + 1_000 * speedOf(view);
  for (const id of cameraIds) {
    const r = reports.get(id);
    if (r?.state === 'playing' && r.time !== null && Math.abs(r.time - view.position_ms) <= tolerance) return id;
  }
  return null;
}

/** The clock's media state when no driver leads: what the tiles together say. */
export function tilesMediaState(
  cameraIds: readonly string[],
  reports: ReadonlyMap<string, TileReport>,
  view: TransportView,
  now: number,
): TransportMediaState {
  if (inSyncTile(cameraIds, reports, view) !== null) return 'playing';
  const shown = cameraIds.map((id) => reports.get(id)).filter((r): r is TileReport => r !== undefined);
  if (shown.some((r) => r.state === 'playing')) return 'none';
  const waiting = shown.some((r) => (r.state === 'loading' || r.state === 'buffering') && now - r.since < TILE_LOADING_MS);
  return waiting ? 'loading' : 'none';
}

export function tileHasFootage(view: TransportView | null, coverage: CoverageTimeline | null | undefined): boolean {
  if (!view || view.live || !coverage) return false;
  const at = Math.floor(view.position_ms);
  return coverage.recordedMs(at, at + TILE_FOOTAGE_MS) > 0;
}

export interface TileFollow {
  lastTime: number | null;
  lastStartAt: number;
}

/** Whether a playing tile has wandered far enough from the clock to be sent back to it. */
export function tileDrifted(follow: TileFollow, view: TransportView, now: number): boolean {
  if (!view.playing || follow.lastTime === null) return false;
  const far = Math.abs(follow.lastTime - view.position_ms) > TILE_DRIFT_MS + 1_000 * speedOf(view);
  return far && now - follow.lastStartAt > TILE_RESEEK_MS;
}
