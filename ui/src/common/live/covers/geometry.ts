// Where a cover's label fits, and how covers are painted on a canvas.
// Pure: no DOM beyond the canvas context it is handed.
import type { CoverPoint, PrivacyCover } from './store';

export const COVER_LABEL = 'Covered in this console only';
/** The label's font size on screen, in pixels. */
export const LABEL_PX = 11;
/** Room the label needs across: its characters at about 0.6 em each, plus a margin. */
export const LABEL_MIN_WIDTH = COVER_LABEL.length * LABEL_PX * 0.6 + 12;
export const LABEL_MIN_HEIGHT = 22;

/** Inside by the non-zero winding rule. */
export function insidePolygon(points: readonly CoverPoint[], [px, py]: CoverPoint): boolean {
  let count = 0;
  for (let i = 0; i < points.length; i++) {
    const [ax, ay] = points[i];
    const [bx, by] = points[(i + 1) % points.length];
    const d = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
    if (ay <= py) {
      if (by > py && d > 0) count++;
    } else if (by <= py && d < 0) {
      count--;
    }
  }
  return count !== 0;
}

export interface LabelBox {
  /** The picture's size in pixels. */
  pictureWidth: number;
  pictureHeight: number;
  /** The box the picture is shown in, in screen pixels. */
  boxWidth: number;
  boxHeight: number;
  cover: boolean;
}

/** How many screen pixels one picture pixel takes: filling the box when cropped, fitting inside it otherwise. */
export function displayScale({ pictureWidth, pictureHeight, boxWidth, boxHeight, cover }: LabelBox): number {
  const sx = boxWidth / pictureWidth;
  const sy = boxHeight / pictureHeight;
  return cover ? Math.max(sx, sy) : Math.min(sx, sy);
}

/** Where a polygon's label goes, in picture pixels, or null when it gets none. */
export function labelPoint(points: readonly CoverPoint[], box: LabelBox): CoverPoint | null {
  const { pictureWidth: w, pictureHeight: h, boxWidth, boxHeight } = box;
  if (points.length < 3 || !(w > 0 && h > 0 && boxWidth > 0 && boxHeight > 0)) return null;
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  const [minX, maxX, minY, maxY] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
  const m = displayScale(box);
  if ((maxX - minX) * w * m < LABEL_MIN_WIDTH || (maxY - minY) * h * m < LABEL_MIN_HEIGHT) return null;
  const centre: CoverPoint = [(minX + maxX) / 2, (minY + maxY) / 2];
  return insidePolygon(points, centre) ? [centre[0] * w, centre[1] * h] : null;
}

/** Paints a camera's covers on a canvas of `width` × `height`, whether or not the camera masks by itself. */
export function paintPrivacyCovers(
  ctx: CanvasRenderingContext2D,
  width: number,
  height: number,
  entry: PrivacyCover | null | undefined,
): void {
  if (!entry || entry.polygons.length === 0) return;
  ctx.save();
  ctx.fillStyle = '#000';
  ctx.strokeStyle = '#000';
  ctx.lineWidth = 2;
  ctx.lineJoin = 'round';
  for (const polygon of entry.polygons) {
    if (polygon.length < 3) continue;
    ctx.beginPath();
    polygon.forEach(([x, y], i) => (i === 0 ? ctx.moveTo(x * width, y * height) : ctx.lineTo(x * width, y * height)));
    ctx.closePath();
    ctx.fill();
    ctx.stroke();
  }
  ctx.restore();
}
