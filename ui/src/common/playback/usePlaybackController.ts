// One playback clock for the cameras shown together: it creates and ticks the
// transport, keeps each camera's coverage, plays the driver camera through a
// player it steers, and, without a driver, lets the tiles' reports move the
// clock.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { PlaybackTransport } from '../../core/wasm';
import type { CoverageTimeline, TimeRange, TransportView } from '../../core/wasm';
import {
  inSyncTile,
  isJump,
  playbackMode,
  tilesMediaState,
  type PlaybackMode,
  type PositionSample,
  type TileReport,
  type TileState,
} from './controllerRules';
import { CoverageCache } from './coverageCache';
import { count } from './probe';
import { RecordedPlayer } from './RecordedPlayer';

/** Where recorded footage comes from; the request layer answers both. */
export interface FootageSource {
  coverage(cameraId: string, fromMs: number, toMs: number): Promise<TimeRange[]>;
  windowUrl(path: string, startMs: number, durationS: number): string;
}

export interface PlaybackCamera {
  id: string;
  /** The stream path footage windows are asked for. */
  path: string;
}

export interface ControllerInputs {
  source: FootageSource;
  cameras: readonly PlaybackCamera[];
  driverId: string | null;
  startMs: number | null;
  earliestMs: number | null;
  onPosition?: (ms: number | null) => void;
}

export interface TileReportPatch {
  state?: TileState;
  time?: number | null;
}

const without = (set: ReadonlySet<string>, id: string): ReadonlySet<string> => {
  if (!set.has(id)) return set;
  const out = new Set(set);
  out.delete(id);
  return out;
};

export interface PlaybackController {
  view: TransportView | null;
  now: number;
  mode: PlaybackMode;
  pos: number;
  seekSeq: number;
  covs: Map<string, CoverageTimeline>;
  /** Cameras whose recorded times could not be read and are not known from before. */
  coverageFailed: ReadonlySet<string>;
  /** Reads every shown camera's recorded times again now. */
  retryCoverage: () => void;
  seek: (ms: number) => void;
  act: (fn: (transport: PlaybackTransport, now: number) => void) => void;
  playingNow: () => boolean;
  positionNow: () => number;
  onReport: (cameraId: string, report: TileReportPatch) => void;
  /** The slot of the driver's video element. */
  videoRef: (video: HTMLVideoElement | null) => void;
  failed: boolean;
  /** "Try again" after a failure: the driver's player made anew at the position. */
  retry: () => void;
  muted: boolean;
  setMuted: (muted: boolean) => void;
}

// The clock is ticked at this pace.
export const TICK_MS = 200;
// Coverage is asked again this often ...
export const COVERAGE_POLL_MS = 60_000;
// ... for the last ten minutes only ...
export const COVERAGE_RECENT_MS = 600_000;
// ... except every 30th time (every half hour), when it is asked whole.
export const FULL_REFRESH_EVERY = 30;

interface EndOfFootage {
  atMs: number;
  nextMs: number;
}

interface Inner {
  transport: PlaybackTransport | null;
  player: RecordedPlayer | null;
  /** The driver's footage ended while paused: the clock ignored it, so it is told again on play. */
  endWhilePaused: EndOfFootage | null;
  video: HTMLVideoElement | null;
  sample: PositionSample | null;
  seekSeq: number;
  reports: Map<string, TileReport>;
  view: TransportView | null;
  now: number;
  failed: boolean;
  muted: boolean;
}

export function usePlaybackController(inputs: ControllerInputs): PlaybackController {
  const latest = useRef(inputs);
  latest.current = inputs;
  const inner = useRef<Inner>({
    transport: null,
    player: null,
    endWhilePaused: null,
    video: null,
    sample: null,
    seekSeq: 0,
    reports: new Map(),
    view: null,
    now: Date.now(),
    failed: false,
    muted: true,
  }).current;
  const cache = useRef(new CoverageCache()).current;
  const [covs, setCovs] = useState<Map<string, CoverageTimeline>>(() => new Map());
  const [coverageFailed, setCoverageFailed] = useState<ReadonlySet<string>>(() => new Set());
  const [coverageRound, setCoverageRound] = useState(0);
  const retryCoverage = useCallback(() => setCoverageRound((n) => n + 1), []);
  const [, setVersion] = useState(0);
  const publish = () => setVersion((v) => v + 1);

  const shownIds = () => latest.current.cameras.map((c) => c.id);

  const pushCoverage = () => {
    const { driverId } = latest.current;
    const ranges = cache.rangesOf(driverId !== null ? [driverId] : shownIds());
    if (ranges && inner.transport) inner.transport.setCoverage(ranges);
  };

  const dropPlayer = () => {
    inner.player?.destroy();
    inner.player = null;
    inner.endWhilePaused = null;
  };

  const sync = () => {
    const transport = inner.transport;
    if (!transport) return;
    const ended = inner.endWhilePaused;
    if (ended && inner.player && transport.view(Date.now()).playing) {
      inner.endWhilePaused = null;
      footageEnded(transport, inner.player, ended);
    }
    const now = Date.now();
    const view = transport.view(now);
    const mode = playbackMode(view);
    const { driverId, onPosition } = latest.current;
    if (driverId !== null) {
      if (mode !== 'recorded' && inner.player) {
        dropPlayer();
        transport.setMediaState('none');
      }
      if (mode === 'recorded' && !inner.player && inner.video) {
        inner.failed = false;
        inner.player = driverPlayer(transport, inner.video, view.position_ms);
      }
      inner.player?.setRate(view.speed ?? 1);
      inner.player?.setPlaying(view.playing);
    }
    if (isJump(inner.sample, view, now)) inner.seekSeq++;
    inner.sample = view.live ? null : { pos: view.position_ms, at: now };
    onPosition?.(view.live ? null : view.position_ms);
    inner.view = view;
    inner.now = now;
    publish();
  };

  const driverPlayer = (transport: PlaybackTransport, video: HTMLVideoElement, atMs: number): RecordedPlayer => {
    const driver = latest.current.cameras.find((c) => c.id === latest.current.driverId);
    const path = driver?.path ?? '';
    const source = latest.current.source;
    const player: RecordedPlayer = new RecordedPlayer(video, atMs, {
      windowUrl: (start, duration) => source.windowUrl(path, start, duration),
      onState: (state) => {
        if (state === 'playing') {
          transport.setMediaState('playing');
          if (inner.failed) {
            inner.failed = false;
            publish();
          }
        } else if (state === 'failed') {
          transport.setMediaState('failed');
          inner.failed = true;
          publish();
        } else transport.setMediaState('loading');
      },
      onTime: (ms) => transport.onMediaTime(ms, Date.now()),
      onSkip: (ms) => transport.onSkip(ms, Date.now()),
      onEndOfFootage: (atMs, nextMs) => footageEnded(transport, player, { atMs, nextMs }),
    });
    video.muted = inner.muted;
    return player;
  };

  const footageEnded = (transport: PlaybackTransport, player: RecordedPlayer, end: EndOfFootage) => {
    if (!transport.view(Date.now()).playing) {
      inner.endWhilePaused = end;
      return;
    }
    transport.onEndOfFootage(end.atMs, end.nextMs, Date.now());
    // After the player's current command list, so the clock has moved first.
    queueMicrotask(() => {
      if (inner.transport !== transport) return;
      const view = transport.view(Date.now());
      if (playbackMode(view) === 'recorded' && inner.player === player) player.seek(view.position_ms);
      else sync();
    });
  };

  const { startMs, driverId, earliestMs } = inputs;

  useEffect(() => {
    const now = Date.now();
    const transport = new PlaybackTransport(startMs ?? now, now);
    count('coreObjects');
    inner.transport = transport;
    const earliest = latest.current.earliestMs;
    if (earliest !== null) {
      transport.setEarliest(earliest);
      if (startMs !== null) transport.seek(startMs, now);
    }
    inner.sample = null;
    pushCoverage();
    sync();
    const timer = setInterval(() => {
      const view = inner.view;
      if (latest.current.driverId === null && view) {
        transport.setMediaState(tilesMediaState(shownIds(), inner.reports, view, Date.now()));
      }
      transport.tick(Date.now());
      sync();
    }, TICK_MS);
    return () => {
      clearInterval(timer);
      dropPlayer();
      inner.transport = null;
      transport.free();
      count('coreObjects', -1);
    };
  }, [startMs, driverId]);

  const firstEarliest = useRef(true);
  useEffect(() => {
    if (firstEarliest.current) {
      firstEarliest.current = false;
      return;
    }
    if (earliestMs !== null) inner.transport?.setEarliest(earliestMs);
  }, [earliestMs]);

  const shownKey = inputs.cameras.map((c) => c.id).join('\n');
  useEffect(() => {
    const shown = new Set(shownIds());
    if (cache.keepOnly(shown)) {
      setCovs(cache.timelines());
      pushCoverage();
    }
    let alive = true;
    let round = 0;
    const refresh = (full: boolean) => {
      const now = Date.now();
      for (const id of shown) {
        const incremental = !full && cache.has(id);
        const asked = cache.ask();
        latest.current.source
          .coverage(id, incremental ? now - COVERAGE_RECENT_MS : 0, now)
          .then((answer) => {
            if (alive) setCoverageFailed((failed) => without(failed, id));
            if (!alive || !cache.apply(id, asked, answer, incremental, Date.now())) return;
            setCovs(cache.timelines());
            pushCoverage();
          })
          .catch(() => {
            // A failed refresh keeps what is known; the next round asks again. With nothing known, the tile says so instead of waiting.
            if (alive && !cache.has(id)) setCoverageFailed((failed) => new Set(failed).add(id));
          });
      }
    };
    refresh(true);
    const timer = setInterval(() => refresh(++round % FULL_REFRESH_EVERY === 0), COVERAGE_POLL_MS);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, [shownKey, inputs.source, coverageRound]);

  // Replaced timelines are freed once the page shows their successors.
  useEffect(() => cache.freeRetired(), [covs]);
  useEffect(() => () => cache.clear(), []);

  const seek = useCallback((ms: number) => {
    const transport = inner.transport;
    if (!transport) return;
    const now = Date.now();
    transport.seek(Math.max(0, ms), now);
    const view = transport.view(now);
    inner.endWhilePaused = null;
    if (playbackMode(view) === 'recorded') inner.player?.seek(view.position_ms);
    for (const report of inner.reports.values()) report.time = null;
    inner.sample = null;
    inner.seekSeq++;
    sync();
  }, []);

  const act = useCallback((fn: (transport: PlaybackTransport, now: number) => void) => {
    if (!inner.transport) return;
    fn(inner.transport, Date.now());
    sync();
  }, []);

  const retry = useCallback(() => {
    if (!inner.transport) return;
    dropPlayer();
    inner.transport.setMediaState('none');
    sync();
  }, []);

  const playingNow = useCallback(() => inner.transport?.view(Date.now()).playing ?? false, []);
  const positionNow = useCallback(() => inner.transport?.view(Date.now()).position_ms ?? Date.now(), []);

  const onReport = useCallback((cameraId: string, patch: TileReportPatch) => {
    const now = Date.now();
    if (patch.state === 'none') {
      inner.reports.delete(cameraId);
      return;
    }
    const old = inner.reports.get(cameraId) ?? { state: 'none' as TileState, since: now, time: null };
    const state = patch.state ?? old.state;
    const report: TileReport = {
      state,
      since: state !== old.state ? now : old.since,
      time: patch.time !== undefined ? patch.time : old.time,
    };
    inner.reports.set(cameraId, report);
    const transport = inner.transport;
    const view = inner.view;
    if (latest.current.driverId !== null || !transport || !view || patch.time == null) return;
    if (inSyncTile(shownIds(), inner.reports, view) === cameraId) transport.onMediaTime(patch.time, now);
  }, []);

  const videoRef = useCallback((video: HTMLVideoElement | null) => {
    if (video === inner.video) return;
    dropPlayer();
    inner.video = video;
    sync();
  }, []);

  const setMuted = useCallback((muted: boolean) => {
    inner.muted = muted;
    if (inner.video) inner.video.muted = muted;
    publish();
  }, []);

  const view = inner.view;
  return {
    view,
    now: inner.now,
    mode: playbackMode(view),
    pos: view ? view.position_ms : inner.now,
    seekSeq: inner.seekSeq,
    covs,
    coverageFailed,
    retryCoverage,
    seek,
    act,
    playingNow,
    positionNow,
    onReport,
    videoRef,
    failed: inner.failed,
    retry,
    muted: inner.muted,
    setMuted,
  };
}
