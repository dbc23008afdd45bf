// Shapes on a camera's picture, in fractions of its width and height from
// the top-left corner: clamped into the picture and rounded to 4 decimals,
// so what is saved is what was drawn.
export type Point = [number, number];

/** The smallest area a finished shape may have: 0.05 % of the picture. */
export const MIN_AREA = 0.0005;

const round4 = (v: number) => Math.round(v * 10_000) / 10_000;
const clamp01 = (v: number) => Math.min(1, Math.max(0, v));

export const normalise = ([x, y]: Point): Point => [round4(clamp01(x)), round4(clamp01(y))];

/** A pointer position inside the picture's on-screen box as a point; the middle when the box has no size. */
export function pointerToPoint(clientX: number, clientY: number, box: { left: number; top: number; width: number; height: number }): Point {
  if (box.width <= 0 || box.height <= 0) return [0.5, 0.5];
  return normalise([(clientX - box.left) / box.width, (clientY - box.top) / box.height]);
}

export function area(points: Point[]): number {
  let sum = 0;
  for (let i = 0; i < points.length; i++) {
    const [x1, y1] = points[i];
    const [x2, y2] = points[(i + 1) % points.length];
    sum += x1 * y2 - x2 * y1;
  }
  return Math.abs(sum) / 2;
}

/** Non-zero winding: a point inside a loop of the shape counts whatever the loop's direction. */
export function contains(points: Point[], [px, py]: Point): boolean {
  let winding = 0;
  for (let i = 0; i < points.length; i++) {
    const [x1, y1] = points[i];
    const [x2, y2] = points[(i + 1) % points.length];
    const side = (x2 - x1) * (py - y1) - (px - x1) * (y2 - y1);
    if (y1 <= py && y2 > py && side > 0) winding++;
    else if (y1 > py && y2 <= py && side < 0) winding--;
  }
  return winding !== 0;
}

function segmentDistance(p: Point, a: Point, b: Point): number {
  const [dx, dy] = [b[0] - a[0], b[1] - a[1]];
  const length = dx * dx + dy * dy;
  const t = length === 0 ? 0 : Math.max(0, Math.min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length));
  return Math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy));
}

/** The shortest distance in screen pixels from a point to any edge of the closed shape. */
export function edgeDistancePx(points: Point[], p: Point, width: number, height: number): number {
  const px = (q: Point): Point => [q[0] * width, q[1] * height];
  let best = Infinity;
  for (let i = 0; i < points.length; i++) {
    best = Math.min(best, segmentDistance(px(p), px(points[i]), px(points[(i + 1) % points.length])));
  }
  return best;
}

/** The whole shape moved by (dx, dy), held inside the picture so it never changes shape at an edge. */
export function moveShape(points: Point[], dx: number, dy: number): Point[] {
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  const mx = Math.min(Math.max(dx, -Math.min(...xs)), 1 - Math.max(...xs));
  const my = Math.min(Math.max(dy, -Math.min(...ys)), 1 - Math.max(...ys));
  return points.map(([x, y]) => normalise([x + mx, y + my]));
}

/** Where a shape's number sits: the middle of its bounding box. */
export function tagPosition(points: Point[]): Point {
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  return [(Math.min(...xs) + Math.max(...xs)) / 2, (Math.min(...ys) + Math.max(...ys)) / 2];
}

export const midpoint = (a: Point, b: Point): Point => normalise([(a[0] + b[0]) / 2, (a[1] + b[1]) / 2]);
