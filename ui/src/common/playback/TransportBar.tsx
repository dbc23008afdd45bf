// The controls under the stage's cameras: stepping, play and pause, speed,
// sound, the clock that opens "Go to a date and time", clip marks, zoom and
// the way back to live.
import { ChevronLeft, ChevronRight, Flag, Pause, Play, Radio, RotateCcw, RotateCw, Volume2, VolumeX, ZoomIn, ZoomOut } from 'lucide-preact';
import { playbackSpeeds } from '../../core/wasm';
import { dayLabel, IconButton, timeLabel } from '../../kit';
import { MAX_SPAN_MS, MIN_SPAN_MS, nearestPreset, RANGE_PRESETS, type ClipMarks } from './stageRules';
import type { PlaybackController } from './usePlaybackController';
import { KEY_STEP_MS } from './PlaybackKeys';

export interface TransportActions {
  previous: () => void;
  next: () => void;
  goTo: () => void;
  mark: () => void;
  setSpan: (ms: number) => void;
  zoom: (dir: 1 | -1) => void;
}

export interface TransportBarProps {
  controller: PlaybackController;
  spanMs: number;
  marks: ClipMarks;
  sound: boolean;
  actions: TransportActions;
}

export function playToggle(controller: PlaybackController) {
  const playing = controller.view?.playing ?? false;
  return {
    playing,
    toggle: () => controller.act((t, now) => t.setPlaying(!playing, now)),
  };
}

export const stepBy = (controller: PlaybackController, ms: number) => () => controller.seek(controller.positionNow() + ms);
export const goLive = (controller: PlaybackController) => () => controller.act((t, now) => t.goLive(now));

export function SoundButton({ controller }: { controller: PlaybackController }) {
  const { muted, setMuted } = controller;
  return <IconButton icon={muted ? VolumeX : Volume2} label={muted ? 'Turn sound on' : 'Mute'} onClick={() => setMuted(!muted)} />;
}

export function LiveButton({ controller }: { controller: PlaybackController }) {
  const live = controller.mode === 'live';
  return (
    <button type="button" class={live ? 'btn small pb-live-btn on' : 'btn small pb-live-btn'} aria-pressed={live} onClick={goLive(controller)}>
      <Radio size={14} aria-hidden="true" class={live ? 'pb-live-dot' : undefined} /> Live
    </button>
  );
}

/** The speed choice: "{n}×" for each speed the core offers; 1 and disabled while live. */
export function SpeedChoice({ controller }: { controller: PlaybackController }) {
  const live = controller.mode === 'live';
  return (
    <select
      aria-label="Playback speed"
      title="Playback speed (J / L)"
      disabled={live}
      value={String(live ? 1 : (controller.view?.speed ?? 1))}
      onChange={(e) => {
        const next = Number(e.currentTarget.value);
        controller.act((t) => t.setSpeed(next));
      }}
    >
      {playbackSpeeds().map((s) => (
        <option key={s} value={String(s)}>{`${s}×`}</option>
      ))}
    </select>
  );
}

export function TransportBar({ controller, spanMs, marks, sound, actions }: TransportBarProps) {
  const live = controller.mode === 'live';
  const { playing, toggle } = playToggle(controller);
  const pos = controller.pos;
  return (
    <div class="pb-transport">
      <span class="pb-transport-group">
        <IconButton icon={ChevronLeft} label="Previous event ( [ )" onClick={actions.previous} />
        <IconButton icon={RotateCcw} label="Back 10 seconds (←)" onClick={stepBy(controller, -KEY_STEP_MS)} />
        <IconButton icon={playing ? Pause : Play} label={playing ? 'Pause (Space)' : 'Play (Space)'} onClick={toggle} />
        <IconButton icon={RotateCw} label="Forward 10 seconds (→)" disabled={live} onClick={stepBy(controller, KEY_STEP_MS)} />
        <IconButton icon={ChevronRight} label="Next event ( ] )" disabled={live} onClick={actions.next} />
        <SpeedChoice controller={controller} />
        {sound && <SoundButton controller={controller} />}
      </span>
      <button type="button" class="pb-clock" title="Go to a date and time (G)" onClick={actions.goTo}>
        <strong>{timeLabel(pos)}</strong> <span class="muted">{live ? 'Live' : dayLabel(pos)}</span>
      </button>
      <span class="pb-transport-group">
        <IconButton icon={Flag} label="Mark clip start (I), then end (O)" on={marks.inMs !== null} onClick={actions.mark} />
        <IconButton icon={ZoomOut} label="Zoom out (−)" disabled={spanMs >= MAX_SPAN_MS} onClick={() => actions.zoom(-1)} />
        <select aria-label="Timeline range" value={nearestPreset(spanMs).value} onChange={(e) => actions.setSpan(RANGE_PRESETS.find((p) => p.value === e.currentTarget.value)!.span)}>
          {RANGE_PRESETS.map((p) => (
            <option key={p.value} value={p.value}>
              {p.title}
            </option>
          ))}
        </select>
        <IconButton icon={ZoomIn} label="Zoom in (+)" disabled={spanMs <= MIN_SPAN_MS} onClick={() => actions.zoom(1)} />
        <LiveButton controller={controller} />
      </span>
    </div>
  );
}
