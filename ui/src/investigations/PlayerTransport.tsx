// The investigation player's controls under the timeline: stepping between
// the folder's items and through the footage, play and pause, speed, the
// clock, the clip mark, zoom and the way back to the time covered.
import { ChevronLeft, ChevronRight, Flag, Maximize2, Pause, Play, RotateCcw, RotateCw, ZoomIn, ZoomOut } from 'lucide-preact';
import { dayLabel, IconButton, timeLabel } from '../kit';
import { KEY_STEP_MS } from '../common/playback/PlaybackKeys';
import type { PlaybackController } from '../common/playback/recorded';
import { MAX_SPAN_MS, MIN_SPAN_MS, type ClipMarks } from '../common/playback/stageRules';
import { SpeedChoice } from '../common/playback/TransportBar';

interface Props {
  controller: PlaybackController;
  spanMs: number;
  marks: ClipMarks;
  canRestart: boolean;
  onStep: (step: -1 | 1) => void;
  onSeek: (ms: number) => void;
  onMark: () => void;
  onZoom: (dir: 1 | -1) => void;
  onRestart: () => void;
}

export function PlayerTransport({ controller, spanMs, marks, canRestart, onStep, onSeek, onMark, onZoom, onRestart }: Props) {
  const live = controller.mode === 'live';
  const playing = controller.view?.playing ?? false;
  const pos = controller.pos;
  return (
    <div class="player-transport">
      <span class="player-transport-group">
        <IconButton icon={ChevronLeft} label="Previous item in the folder ( [ )" onClick={() => onStep(-1)} />
        <IconButton icon={RotateCcw} label="Back 10 seconds (←)" onClick={() => onSeek(controller.positionNow() - KEY_STEP_MS)} />
        <IconButton
          icon={playing ? Pause : Play}
          label={playing ? 'Pause (Space)' : 'Play (Space)'}
          onClick={() => controller.act((t, now) => t.setPlaying(!playing, now))}
        />
        <IconButton icon={RotateCw} label="Forward 10 seconds (→)" disabled={live} onClick={() => onSeek(controller.positionNow() + KEY_STEP_MS)} />
        <IconButton icon={ChevronRight} label="Next item in the folder ( ] )" onClick={() => onStep(1)} />
        <SpeedChoice controller={controller} />
      </span>
      <span class="player-clock">
        <strong>{timeLabel(pos)}</strong>
        <span class="muted small">{live ? 'Live' : dayLabel(pos)}</span>
      </span>
      <span class="player-transport-group">
        <IconButton icon={Flag} label="Mark clip start (I), then end (O)" on={marks.inMs !== null} onClick={onMark} />
        <IconButton icon={ZoomOut} label="Zoom out (−)" disabled={spanMs >= MAX_SPAN_MS} onClick={() => onZoom(-1)} />
        <IconButton icon={ZoomIn} label="Zoom in (+)" disabled={spanMs <= MIN_SPAN_MS} onClick={() => onZoom(1)} />
        <IconButton icon={Maximize2} label="Go to the start and show the whole time covered" disabled={!canRestart} onClick={onRestart} />
      </span>
    </div>
  );
}
