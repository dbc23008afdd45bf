// The floor plan view's geometry: fitting the picture in its box, zooming
// around a point, panning within bounds and turning a pointer into fractions
// of the picture. It does no I/O and touches no element.

export interface Size {
  w: number;
  h: number;
}

/** Zoom `z` (1..8) and the picture's offset from centred (`px`, `py`) in px. */
export interface PlanViewState {
  z: number;
  px: number;
  py: number;
}

export const FITTED: PlanViewState = { z: 1, px: 0, py: 0 };
export const MIN_ZOOM = 1;
export const MAX_ZOOM = 8;
/** The space kept free around a fitted picture, on each side. */
export const MARGIN = 24;
/** How far a press must move before it counts as a drag rather than a click. */
export const DRAG_THRESHOLD = 4;
export const ZOOM_STEP = 1.5;

const clamp = (x: number, low: number, high: number) => Math.min(high, Math.max(low, x));

/** The scale at which the whole picture fits the box with its margin. */
export function fitScale(box: Size, picture: Size): number {
  return Math.max(0.0001, Math.min((box.w - 2 * MARGIN) / picture.w, (box.h - 2 * MARGIN) / picture.h));
}

/** The view held within its zoom range and with the offsets inside the room the picture leaves. */
export function holdInBounds(view: PlanViewState, box: Size, picture: Size): PlanViewState {
  const z = clamp(view.z, MIN_ZOOM, MAX_ZOOM);
  const scale = fitScale(box, picture) * z;
  const roomX = Math.abs(box.w - picture.w * scale) / 2;
  const roomY = Math.abs(box.h - picture.h * scale) / 2;
  return { z, px: clamp(view.px, -roomX, roomX) + 0, py: clamp(view.py, -roomY, roomY) + 0 };
}

/** Zooms by `factor` keeping `point` (in box px; the box's centre by default) over the same spot of the picture. */
export function zoomAround(view: PlanViewState, factor: number, box: Size, picture: Size, point?: { x: number; y: number }): PlanViewState {
  const at = point ?? { x: box.w / 2, y: box.h / 2 };
  const z = clamp(view.z * factor, MIN_ZOOM, MAX_ZOOM);
  const r = z / view.z;
  const cx = box.w / 2 + view.px;
  const cy = box.h / 2 + view.py;
  return holdInBounds({ z, px: at.x - (at.x - cx) * r - box.w / 2, py: at.y - (at.y - cy) * r - box.h / 2 }, box, picture);
}

/** The wheel's zoom factor: a line is a much bigger step than a pixel. */
export function wheelFactor(deltaY: number, inLines: boolean): number {
  return Math.exp(-deltaY * (inLines ? 0.05 : 0.0015));
}

/** Where the picture is drawn in the box: its top-left corner and its drawn size. */
export function pictureRect(view: PlanViewState, box: Size, picture: Size): { x: number; y: number; w: number; h: number } {
  const scale = fitScale(box, picture) * view.z;
  const w = picture.w * scale;
  const h = picture.h * scale;
  return { x: box.w / 2 + view.px - w / 2, y: box.h / 2 + view.py - h / 2, w, h };
}

/** A point of the box as fractions of the drawn picture, each held within 0..1 (the centre while it has no size). */
export function fractionAt(point: { x: number; y: number }, view: PlanViewState, box: Size, picture: Size | null): [number, number] {
  if (!picture || picture.w <= 0 || picture.h <= 0) return [0.5, 0.5];
  const rect = pictureRect(view, box, picture);
  if (rect.w <= 0 || rect.h <= 0) return [0.5, 0.5];
  return [clamp((point.x - rect.x) / rect.w, 0, 1), clamp((point.y - rect.y) / rect.h, 0, 1)];
}

export const isFitted = (view: PlanViewState) => view.z === 1 && view.px === 0 && view.py === 0;
