// The time strip's arithmetic: its layout, the window it shows, and what a
// drag, a click, the wheel and a pinch turn into. It does no I/O and reads
// no clock.
import type { CoverageTimeline } from '../../../core/wasm';

export const MIN_SPAN_MS = 120_000;
export const MAX_SPAN_MS = 31 * 86_400_000;
// A pointer that moved this far between down and up dragged; less is a click.
export const DRAG_THRESHOLD_PX = 4;
// Each wheel unit zooms by this factor's exponent.
export const WHEEL_FACTOR = 0.0015;
// Two fingers closer than this are counted as this far apart, so a pinch can't explode the span.
export const MIN_PINCH_PX = 24;
// Before the strip is first measured.
export const DEFAULT_WIDTH = 800;
// A still is asked for about every 12 pixels, snapped to one of these steps.
export const STILL_PIXELS = 12;
export const STILL_STEPS_MS = [2_000, 5_000, 10_000, 30_000, 60_000];

export interface StripLayout {
  row: number;
  bar: number;
  ruler: number;
  below: number;
  height: number;
}

export function stripLayout(tracks: number): StripLayout {
  const n = Math.max(1, tracks);
  const [row, bar, ruler, below] =
    n === 1 ? [16, 16, 38, 14] : ((r) => [r, Math.max(4, r - 7), 34, 8])(Math.max(8, Math.min(20, Math.floor(160 / n))));
  return { row, bar, ruler, below, height: ruler + n * row + below };
}

export const clampSpan = (span: number): number => Math.min(MAX_SPAN_MS, Math.max(MIN_SPAN_MS, span));

export interface StripWindow {
  centre: number;
  start: number;
  end: number;
  /** Milliseconds per pixel. */
  msPerPx: number;
}

/** The window shown; while a drag is under way it follows the pointer, never past now. */
export function stripWindow(positionMs: number, nowMs: number, spanMs: number, width: number, dragDx: number | null): StripWindow {
  const msPerPx = spanMs / width;
  const centre = dragDx === null ? positionMs : Math.min(nowMs, positionMs - dragDx * msPerPx);
  return { centre, start: centre - spanMs / 2, end: centre + spanMs / 2, msPerPx };
}

/** A time's horizontal place in the window, in percent. */
export const placeOf = (ms: number, win: StripWindow): number => ((ms - win.start) / (win.end - win.start)) * 100;

export const isDrag = (dx: number): boolean => Math.abs(dx) >= DRAG_THRESHOLD_PX;

/** Where a pointer that went down at `downX` and came up at `upX` sends the playhead. */
export function releaseSeek(positionMs: number, nowMs: number, spanMs: number, width: number, downX: number, upX: number): number {
  const dx = upX - downX;
  const msPerPx = spanMs / width;
  const to = isDrag(dx) ? positionMs - dx * msPerPx : positionMs - spanMs / 2 + (upX / width) * spanMs;
  return Math.min(nowMs, to);
}

export const wheelSpan = (spanMs: number, deltaY: number): number => clampSpan(spanMs * Math.exp(deltaY * WHEEL_FACTOR));

export function pinchSpan(startSpanMs: number, startDistance: number, distance: number): number {
  return clampSpan((startSpanMs * Math.max(MIN_PINCH_PX, startDistance)) / Math.max(MIN_PINCH_PX, distance));
}

/** The still shown for a time on a track: the first recorded moment of its grid cell, or none in a gap. */
export function stillTime(coverage: CoverageTimeline | null | undefined, atMs: number, msPerPx: number): number | null {
  if (!coverage) return null;
  const limit = STILL_PIXELS * msPerPx;
  const step = STILL_STEPS_MS.filter((s) => s <= limit).pop() ?? STILL_STEPS_MS[0];
  const cell = Math.floor(atMs / step) * step;
  const piece = coverage.clip(cell, atMs + 1000).pop();
  if (!piece || piece.end_ms <= atMs) return null;
  return piece.start_ms;
}
