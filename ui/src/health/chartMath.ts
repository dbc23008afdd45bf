// The load charts' rules as pure functions: scale, ticks, gaps, nearest point
// and cursor keys. They read no clock and draw nothing, so the chart's
// behaviour is tested here with plain numbers.

export interface ChartPoint {
  t: number;
  v: number | null;
}

export interface ChartSeries {
  label: string;
  points: ChartPoint[];
  dashed?: boolean;
}

const MINUTE = 60_000;
const HOUR = 3_600_000;
const DAY = 86_400_000;
export const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const TIME_STEPS = [1, 5, 10, 15, 30].map((m) => m * MINUTE)
  .concat([1, 2, 3, 6, 12].map((h) => h * HOUR))
  .concat([1, 2, 7, 14].map((d) => d * DAY));
// A tick label needs about this many pixels of width.
const TICK_WIDTH = 64;

const finite = (v: number | null | undefined): v is number => typeof v === 'number' && Number.isFinite(v);

/** Chart points from samples: the field's value times `factor`, null when not a number; unparsable times dropped. */
export function pointsOf<S extends { t: string }>(samples: readonly S[] | undefined, field: keyof S, factor = 1): ChartPoint[] {
  const out: ChartPoint[] = [];
  for (const sample of samples ?? []) {
    const t = Date.parse(sample.t);
    if (Number.isNaN(t)) continue;
    const raw = sample[field] as unknown;
    out.push({ t, v: typeof raw === 'number' && Number.isFinite(raw) ? raw * factor : null });
  }
  return out.sort((a, b) => a.t - b.t);
}

/** The value at the top of the scale. */
export function scaleTop(series: readonly ChartSeries[], percent: boolean, max?: number): number {
  if (max != null) return max;
  let top = 0;
  for (const s of series) for (const p of s.points) if (finite(p.v) && p.v > top) top = p.v;
  if (percent) return Math.min(100, Math.max(10, top));
  return top === 0 ? 1 : top;
}

const round12 = (v: number) => Number(v.toPrecision(12));

/** Round value ticks from 0 past the top; the last is the scale's real top. */
export function valueTicks(top: number, count: number): number[] {
  const raw = top / count;
  const magnitude = 10 ** Math.floor(Math.log10(raw));
  const step = [1, 2, 2.5, 5, 10].map((m) => m * magnitude).find((s) => s >= raw) ?? 10 * magnitude;
  const ticks: number[] = [];
  for (let v = 0; v < top + 0.999 * step; v += step) ticks.push(round12(v));
  return ticks;
}

const localOffset = (ms: number) => -new Date(ms).getTimezoneOffset() * MINUTE;
const two = (n: number) => String(n).padStart(2, '0');
export const hoursMinutes = (ms: number) => {
  const d = new Date(ms);
  return `${two(d.getHours())}:${two(d.getMinutes())}`;
};
export const dayMonth = (ms: number) => {
  const d = new Date(ms);
  return `${d.getDate()} ${MONTHS[d.getMonth()]}`;
};

export interface TimeTick {
  t: number;
  label: string;
}

/** Time ticks on whole local minutes, hours or days that fit `plotWidth`. */
export function timeTicks(fromMs: number, toMs: number, plotWidth: number): TimeTick[] {
  const span = Math.max(1, toMs - fromMs);
  const most = Math.max(2, Math.floor(plotWidth / TICK_WIDTH));
  const step = TIME_STEPS.find((s) => Math.floor(span / s) + 1 <= most) ?? 14 * DAY;
  // One offset for the whole range keeps the ticks evenly spaced across a clock change.
  const offset = localOffset(fromMs);
  const unit = Math.min(step, DAY);
  let local = Math.ceil((fromMs + offset) / unit) * unit;
  if (step > DAY) {
    const days = step / DAY;
    while (Math.round(local / DAY) % days !== 0) local += DAY;
  }
  const ticks: TimeTick[] = [];
  for (let t = local - offset; t <= toMs; t += step) {
    const d = new Date(t);
    const midnight = d.getHours() === 0 && d.getMinutes() === 0 && d.getSeconds() === 0 && d.getMilliseconds() === 0;
    ticks.push({ t, label: span > 2 * DAY || midnight ? dayMonth(t) : hoursMinutes(t) });
  }
  return ticks;
}

/** The time text of the hover read-out. */
export function readoutTime(t: number, spanMs: number): string {
  return spanMs > DAY ? `${dayMonth(t)}, ${hoursMinutes(t)}` : hoursMinutes(t);
}

/** How far apart two points may be and still be joined; Infinity when it cannot be told. */
export function gapThreshold(points: readonly ChartPoint[], stepS?: number | null): number {
  if (stepS != null && stepS > 0) return 2.5 * stepS * 1000;
  if (points.length < 2) return Infinity;
  const diffs: number[] = [];
  for (let i = 1; i < points.length; i++) diffs.push(points[i].t - points[i - 1].t);
  diffs.sort((a, b) => a - b);
  return 2.5 * diffs[Math.floor(diffs.length / 2)];
}

/** The runs of points to draw as one line: cut at missing values and at gaps longer than `threshold`. */
export function segmentsOf(points: readonly ChartPoint[], threshold: number): { t: number; v: number }[][] {
  const segments: { t: number; v: number }[][] = [];
  let current: { t: number; v: number }[] = [];
  let previous: number | null = null;
  for (const p of points) {
    if (!finite(p.v)) {
      if (current.length) segments.push(current);
      current = [];
      previous = p.t;
      continue;
    }
    if (previous != null && p.t - previous > threshold && current.length) {
      segments.push(current);
      current = [];
    }
    current.push({ t: p.t, v: p.v });
    previous = p.t;
  }
  if (current.length) segments.push(current);
  return segments;
}

/** The index of the point nearest to `t` (the earlier one on a tie), or -1 without points. */
export function nearestIndex(points: readonly ChartPoint[], t: number): number {
  if (!points.length) return -1;
  let lo = 0;
  let hi = points.length - 1;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (points[mid].t < t) lo = mid + 1;
    else hi = mid;
  }
  if (lo > 0 && t - points[lo - 1].t <= points[lo].t - t) return lo - 1;
  return lo;
}

/** The value a series shows at `t`: its nearest point's value when that point lies within `threshold`. */
export function valueAt(points: readonly ChartPoint[], t: number, threshold: number): number | null {
  const i = nearestIndex(points, t);
  if (i < 0 || Math.abs(points[i].t - t) > threshold) return null;
  const v = points[i].v;
  return finite(v) ? v : null;
}

/** Where a key moves the cursor; `undefined` when the key is not the chart's. */
export function cursorAfterKey(cursor: number | null, key: string, shift: boolean, count: number): number | null | undefined {
  if (key === 'Escape') return null;
  if (!count) return undefined;
  const step = shift ? Math.max(1, Math.round(count / 10)) : 1;
  const last = count - 1;
  switch (key) {
    case 'ArrowLeft':
      return Math.max(0, (cursor ?? count) - step);
    case 'ArrowRight':
      return Math.min(last, (cursor ?? last - 1) + step);
    case 'Home':
      return 0;
    case 'End':
      return last;
    default:
      return undefined;
  }
}

/** SVG path text for a run of pixel points. */
export function linePath(xy: readonly [number, number][]): string {
  return xy.map(([x, y], i) => `${i ? 'L' : 'M'}${x.toFixed(1)},${y.toFixed(1)}`).join('');
}
