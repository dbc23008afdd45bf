// Moves a pan/tilt/zoom camera while a button is held and goes to or saves
// its presets. Every way a hold can end (pointer up or cancelled, a key let
// go, focus lost, the pad going away) sends one stop, and only after a move.
import { useEffect, useRef, useState } from 'preact/hooks';
import { ArrowDown, ArrowLeft, ArrowRight, ArrowUp, Home, ZoomIn, ZoomOut } from 'lucide-preact';
import type { PtzPreset } from '../../core/api';
import { useConsoleAccess } from '../../core/state';
import { Button, LimitedText, useErrorToast, useToast, type Icon } from '../../kit';
import './ptz.css';

const SPEED = 0.5;
export const PRESET_NAME_MAX = 40;

interface Move {
  label: string;
  icon: Icon;
  pan: number;
  tilt: number;
  zoom: number;
}

const UP: Move = { label: 'Tilt up', icon: ArrowUp, pan: 0, tilt: SPEED, zoom: 0 };
const LEFT: Move = { label: 'Pan left', icon: ArrowLeft, pan: -SPEED, tilt: 0, zoom: 0 };
const RIGHT: Move = { label: 'Pan right', icon: ArrowRight, pan: SPEED, tilt: 0, zoom: 0 };
const DOWN: Move = { label: 'Tilt down', icon: ArrowDown, pan: 0, tilt: -SPEED, zoom: 0 };
const IN: Move = { label: 'Zoom in', icon: ZoomIn, pan: 0, tilt: 0, zoom: SPEED };
const OUT: Move = { label: 'Zoom out', icon: ZoomOut, pan: 0, tilt: 0, zoom: -SPEED };

export function PtzPad({ cameraId, phone = false }: { cameraId: string; phone?: boolean }) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const moving = useRef(false);
  const [presets, setPresets] = useState<PtzPreset[]>([]);
  const [name, setName] = useState('');
  const [saving, setSaving] = useState(false);

  const loadPresets = () =>
    api.ptzPresets(cameraId).then(setPresets, () => {
      // Without presets the pad still moves the camera.
    });

  const stop = () => {
    if (!moving.current) return;
    moving.current = false;
    api.ptzStop(cameraId).catch(() => {
      // A stop that fails is not worth a message: the next press sends another.
    });
  };
  const stopRef = useRef(stop);
  stopRef.current = stop;

  useEffect(() => {
    loadPresets();
    return () => stopRef.current();
  }, [cameraId]);

  const start = (move: Move) => {
    moving.current = true;
    api.ptzMove(cameraId, move.pan, move.tilt, move.zoom).catch(errorToast);
  };

  const holdButton = (move: Move) => {
    const Glyph = move.icon;
    return (
      <button
        type="button"
        class="icon-btn bordered ptz-btn"
        aria-label={move.label}
        data-tip={move.label}
        onPointerDown={(e) => {
          e.currentTarget.setPointerCapture?.(e.pointerId);
          start(move);
        }}
        onPointerUp={stop}
        onPointerCancel={stop}
        onKeyDown={(e) => {
          if ((e.key === 'Enter' || e.key === ' ') && !e.repeat) {
            e.preventDefault();
            start(move);
          } else if (e.key === 'Enter' || e.key === ' ') {
            e.preventDefault();
          }
        }}
        onKeyUp={(e) => {
          e.preventDefault();
          stop();
        }}
        onBlur={stop}
      >
        <Glyph size={18} aria-hidden="true" />
      </button>
    );
  };

  const save = (e: Event) => {
    e.preventDefault();
    const trimmed = name.trim();
    if (!trimmed) return;
    setSaving(true);
    api
      .ptzSavePreset(cameraId, trimmed)
      .then(() => {
        setName('');
        toast('Preset saved');
        loadPresets();
      }, errorToast)
      .finally(() => setSaving(false));
  };

  return (
    <section class="ptz" aria-label="Pan, tilt and zoom">
      <h3>Pan, tilt and zoom</h3>
      <div class="ptz-controls">
        <div class="ptz-pad" role="group" aria-label="Pan and tilt. Hold a button to move.">
          <span />
          {holdButton(UP)}
          <span />
          {holdButton(LEFT)}
          <button
            type="button"
            class="icon-btn bordered ptz-btn"
            aria-label="Return to home position"
            data-tip="Return to home position"
            onClick={() => api.ptzHome(cameraId).catch(errorToast)}
          >
            <Home size={18} aria-hidden="true" />
          </button>
          {holdButton(RIGHT)}
          <span />
          {holdButton(DOWN)}
          <span />
        </div>
        <div class="ptz-zoom" role="group" aria-label="Zoom">
          {holdButton(IN)}
          {holdButton(OUT)}
        </div>
      </div>
      <p class="muted">Hold a button to move the camera.</p>
      {presets.length > 0 && (
        <div class="ptz-presets">
          {presets.map((preset) => (
            <Button key={preset.token} small onClick={() => api.ptzGoto(cameraId, preset.token).catch(errorToast)}>
              {preset.name || `Preset ${preset.token}`}
            </Button>
          ))}
        </div>
      )}
      {!phone && (
        <form class="ptz-save" onSubmit={save}>
          <LimitedText
            aria-label="Save this view as a preset"
            placeholder="Save this view as a preset"
            limit={PRESET_NAME_MAX}
            value={name}
            onChange={setName}
          />
          <Button small type="submit" disabled={!name.trim()} busy={saving}>
            Save
          </Button>
        </form>
      )}
    </section>
  );
}
