// One camera beside the driver: its own player follows the shared clock,
// re-seeking when the clock jumps or the tile drifts away from it.
import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { RetryLink, Spinner } from '../../kit';
import { ZoomStage } from '../live/ZoomStage';
import type { CoverageTimeline, TransportView } from '../../core/wasm';
import { tileDrifted, tileHasFootage, type TileFollow, type TileState } from './controllerRules';
import { RecordedPlayer } from './RecordedPlayer';
import type { FootageSource, PlaybackCamera, TileReportPatch } from './usePlaybackController';
import './playback.css';

export interface RecordedTileProps {
  camera: PlaybackCamera;
  view: TransportView | null;
  seekSeq: number;
  small?: boolean;
  coverage: CoverageTimeline | null | undefined;
  /** The camera's recorded times could not be read; `onRetryCoverage` asks again. */
  coverageFailed?: boolean;
  onRetryCoverage?: () => void;
  source: FootageSource;
  onReport: (cameraId: string, report: TileReportPatch) => void;
  /** The camera's live tile, shown while the clock is live. */
  live?: ComponentChildren;
  /** The camera's privacy covers, laid over its footage. */
  covers?: ComponentChildren;
}

interface Follow extends TileFollow {
  seq: number;
}

export function RecordedTile({ camera, view, seekSeq, small, coverage, coverageFailed, onRetryCoverage, source, onReport, live, covers }: RecordedTileProps) {
  const videoRef = useRef<HTMLVideoElement>(null);
  const player = useRef<RecordedPlayer | null>(null);
  const follow = useRef<Follow>({ lastTime: null, lastStartAt: 0, seq: seekSeq });
  const [state, setState] = useState<TileState>('none');
  const footage = tileHasFootage(view, coverage);

  const report = (patch: TileReportPatch) => onReport(camera.id, patch);
  const show = (next: TileState) => {
    setState(next);
    report({ state: next });
  };
  const drop = () => {
    player.current?.destroy();
    player.current = null;
  };

  // Another camera, or the tile going: its player goes and its report with it.
  useEffect(
    () => () => {
      drop();
      setState('none');
      report({ state: 'none', time: null });
    },
    [camera.id, camera.path],
  );

  useEffect(() => {
    const video = videoRef.current;
    if (!view || !video) return;
    if (!footage) {
      if (player.current) drop();
      if (state !== 'none') setState('none');
      report({ state: 'none', time: null });
      return;
    }
    const now = Date.now();
    const f = follow.current;
    if (!player.current) {
      player.current = new RecordedPlayer(video, view.position_ms, {
        windowUrl: (start, duration) => source.windowUrl(camera.path, start, duration),
        onState: show,
        onTime: (ms) => {
          follow.current.lastTime = ms;
          report({ time: ms });
        },
        onEndOfFootage: () => show('ended'),
      });
      setState('loading');
      report({ state: 'loading', time: null });
      Object.assign(f, { lastTime: null, lastStartAt: now, seq: seekSeq });
    } else if (f.seq !== seekSeq || tileDrifted(f, view, now)) {
      player.current.seek(view.position_ms);
      report({ time: null });
      Object.assign(f, { lastTime: null, lastStartAt: now, seq: seekSeq });
    }
    player.current.setRate(view.speed ?? 1);
    player.current.setPlaying(view.playing);
  });

  const live_ = view?.live ?? true;
  let note: ComponentChildren = null;
  if (!live_ && !footage)
    note = coverage ? (
      <p class="rt-note">No recording at this time</p>
    ) : coverageFailed ? (
      <p class="rt-note">
        The recorded times could not be read. {onRetryCoverage && <RetryLink onRetry={onRetryCoverage} />}
      </p>
    ) : (
      <Spinner />
    );
  else if (!live_ && state === 'failed') note = <p class="rt-note">This footage could not be played.</p>;
  else if (!live_ && view?.playing && (state === 'loading' || state === 'buffering'))
    note = (
      <p class="rt-note">
        <Spinner /> Loading
      </p>
    );

  return (
    <div class={small ? 'recorded-tile small' : 'recorded-tile'}>
      <ZoomStage>
        <video ref={videoRef} class="rt-video" muted playsInline hidden={!footage} />
        {footage && covers}
      </ZoomStage>
      {live_ && live}
      {note}
    </div>
  );
}
