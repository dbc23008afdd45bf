// The core module's display helpers. Functions that show local time pass the
// browser's offset from UTC in minutes (east positive) at the moment shown.
import { loadedCore } from './loader';
import type { CameraState, Grid, RulerTick, Viewport } from './types';

/** Minutes east of UTC at `ms` in the browser's time zone. */
export function offsetAt(ms: number): number {
  const offset = -new Date(ms).getTimezoneOffset();
  return Number.isFinite(offset) ? offset : 0;
}

function text(ptr: number): string {
  return loadedCore().mustText(ptr);
}

function exports() {
  return loadedCore().exports;
}

export const formatBytes = (bytes: number): string => text(exports().format_bytes(bytes));
export const formatBitrate = (bitsPerSecond: number): string => text(exports().format_bitrate(bitsPerSecond));
export const formatAgo = (elapsedMs: number): string => text(exports().format_ago(elapsedMs));
export const formatSpan = (durationMs: number): string => text(exports().format_span(durationMs));
export const formatRfc3339 = (ms: number): string => text(exports().format_rfc3339(ms));
export const clockLabel = (ms: number): string => text(exports().clock_label(ms, offsetAt(ms)));
export const dateLabel = (ms: number): string => text(exports().date_label(ms, offsetAt(ms)));

export function daysLeft(capacity: number, used: number, bytesPerSecond: number): number | null {
  const days = exports().days_left(capacity, used, bytesPerSecond);
  return Number.isNaN(days) ? null : days;
}

export const layoutGrid = (count: number, width: number, height: number): Grid =>
  JSON.parse(text(exports().layout_grid(count >>> 0, width, height))) as Grid;

export const tourStep = (startMs: number, nowMs: number, dwellS: number, steps: number): number =>
  exports().tour_step(startMs, nowMs, Math.max(0, Math.trunc(dwellS)), steps >>> 0);

export const viewportZoom = (view: Viewport, cx: number, cy: number, factor: number): Viewport =>
  JSON.parse(text(exports().viewport_zoom(view.scale, view.tx, view.ty, cx, cy, factor))) as Viewport;

export const viewportPan = (view: Viewport, dx: number, dy: number): Viewport =>
  JSON.parse(text(exports().viewport_pan(view.scale, view.tx, view.ty, dx, dy))) as Viewport;

export function ruler(fromMs: number, toMs: number, maxMajor: number): RulerTick[] {
  const offset = offsetAt((fromMs + toMs) / 2);
  return JSON.parse(text(exports().ruler(fromMs, toMs, Math.max(0, Math.trunc(maxMajor)), offset))) as RulerTick[];
}

export function cameraStatus(streamState: string | null | undefined, available: boolean | null | undefined): CameraState {
  const core = loadedCore();
  const flag = available === true ? 1 : available === false ? 0 : -1;
  return core.mustText(core.call([streamState], (s) => core.exports.camera_status(s.ptr, s.len, flag))) as CameraState;
}

export function isHiddenCamera(name: string): boolean {
  const core = loadedCore();
  return core.call([name], (n) => core.exports.is_hidden_camera(n.ptr, n.len)) === 1;
}

/** The media type with codecs of an fMP4 initialisation segment, or null. */
export function mimeFromInit(bytes: Uint8Array | ArrayBuffer): string | null {
  const core = loadedCore();
  const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  return core.text(core.call([data], (b) => core.exports.mime_from_init(b.ptr, b.len)));
}

export const playbackSpeeds = (): number[] => JSON.parse(text(exports().playback_speeds())) as number[];
