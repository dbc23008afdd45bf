// The playback stage's rules with no screen in them: which events the
// timeline loads, the range presets and zoom, clip marks and their limits,
// the markers for stopped recording, and the search for the previous and
// next event.
import type { ConsoleEvent } from '../../core/wasm';
import type { TimelineMarker } from './timeline/PlaybackTimeline';

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

export const RANGE_PRESETS = [
  { value: '10m', title: '10 min', span: 10 * MINUTE },
  { value: '1h', title: '1 hour', span: HOUR },
  { value: '6h', title: '6 hours', span: 6 * HOUR },
  { value: '24h', title: '1 day', span: DAY },
  { value: '7d', title: '7 days', span: 7 * DAY },
  { value: '30d', title: '30 days', span: 30 * DAY },
] as const;

export const INITIAL_SPAN_MS = HOUR;
export const MIN_SPAN_MS = 2 * MINUTE;
export const MAX_SPAN_MS = 31 * DAY;
export const EXPORT_MAX_MS = 10 * MINUTE;
export const INVESTIGATION_MAX_MS = 2 * HOUR;
export const TIMELINE_EVENT_LIMIT = 500;

/**
 * The timeline's events are asked for a window of three buckets around the
 * position; the bucket is a power of two so that small moves of the playhead
 * keep the same window and ask nothing.
 */
export function eventWindow(positionMs: number, spanMs: number): { bucket: number; centre: number; beforeMs: number; afterMs: number } {
  const bucket = 2 ** Math.ceil(Math.log2(Math.max(spanMs, 10 * MINUTE)));
  const centre = Math.round(positionMs / bucket) * bucket;
  return { bucket, centre, beforeMs: centre + 1.5 * bucket, afterMs: centre - 1.5 * bucket };
}

/** The preset nearest the span on a logarithmic scale. */
export function nearestPreset(spanMs: number): (typeof RANGE_PRESETS)[number] {
  let best: (typeof RANGE_PRESETS)[number] = RANGE_PRESETS[0];
  for (const p of RANGE_PRESETS) {
    if (Math.abs(Math.log(p.span / spanMs)) < Math.abs(Math.log(best.span / spanMs))) best = p;
  }
  return best;
}

export const zoomIn = (spanMs: number) => Math.max(MIN_SPAN_MS, spanMs / 2);
export const zoomOut = (spanMs: number) => Math.min(MAX_SPAN_MS, spanMs * 2);

export interface ClipMarks {
  inMs: number | null;
  outMs: number | null;
}

export const NO_MARKS: ClipMarks = { inMs: null, outMs: null };

/** Sets one mark; a pair whose end would not be after its start keeps only the new mark. */
export function markClip(marks: ClipMarks, which: 'in' | 'out', atMs: number): ClipMarks {
  const next = which === 'in' ? { ...marks, inMs: atMs } : { ...marks, outMs: atMs };
  if (next.inMs !== null && next.outMs !== null && next.outMs <= next.inMs) {
    return which === 'in' ? { inMs: atMs, outMs: null } : { inMs: null, outMs: atMs };
  }
  return next;
}

/** The mark button sets the end once only the start is set, else the start. */
export const nextMark = (marks: ClipMarks): 'in' | 'out' => (marks.inMs !== null && marks.outMs === null ? 'out' : 'in');

export const bothMarks = (marks: ClipMarks): marks is { inMs: number; outMs: number } => marks.inMs !== null && marks.outMs !== null;

/** The console's newer copy of an event wins over the loaded one. */
export function withNewer(loaded: readonly ConsoleEvent[], newer: readonly ConsoleEvent[]): ConsoleEvent[] {
  const byId = new Map(newer.map((e) => [e.id, e]));
  return loaded.map((e) => byId.get(e.id) ?? e);
}

export interface GapInputs {
  events: readonly ConsoleEvent[];
  shown: readonly string[];
  nowMs: number;
  /** Whether the camera's health says it stopped recording. */
  stopped: (cameraId: string) => boolean;
  /** The start of the camera's first recording after a time, if any. */
  recordingAfter: (cameraId: string, ms: number) => number | null;
  /** How a time is written in a label. */
  label: (ms: number) => string;
}

const GAP = 'recording_gap';
const RESUMED = 'recording_resumed';

/** Where each camera's recording stopped, as markers for the timeline. */
export function gapMarkers({ events, shown, nowMs, stopped, recordingAfter, label }: GapInputs): TimelineMarker[] {
  const seen = new Set<string>();
  const perCamera = new Map<string, ConsoleEvent[]>();
  for (const e of events) {
    if ((e.type_id !== GAP && e.type_id !== RESUMED) || !shown.includes(e.camera_id) || seen.has(e.id)) continue;
    seen.add(e.id);
    perCamera.set(e.camera_id, [...(perCamera.get(e.camera_id) ?? []), e]);
  }
  const markers: TimelineMarker[] = [];
  for (const [cameraId, list] of perCamera) {
    list.sort((a, b) => a.occurred_at_ms - b.occurred_at_ms);
    list.forEach((e, i) => {
      if (e.type_id !== GAP) return;
      const v = e.occurred_at_ms;
      const n = list[i + 1];
      const base = { id: `gap-${e.id}`, cameraId, startMs: v, kind: 'gap' };
      const range = (end: number, text: string) => {
        if (end > v) markers.push({ ...base, endMs: end, label: text });
      };
      if (n?.type_id === RESUMED) return range(n.occurred_at_ms, `Recording stopped ${label(v)} to ${label(n.occurred_at_ms)}`);
      if (!n && stopped(cameraId)) return range(nowMs, `Recording stopped since ${label(v)}`);
      const limit = Math.min(n ? n.occurred_at_ms : nowMs, nowMs);
      const start = recordingAfter(cameraId, v);
      if (start === null || start > limit) markers.push({ ...base, label: `Recording stopped at ${label(v)}` });
      else range(start, `Recording stopped ${label(v)} to ${label(start)}`);
    });
  }
  return markers;
}

/** Fetches one page of events of the shown cameras, newest first. */
export type EventPage = (limit: number, beforeMs: number | null, afterMs: number | null) => Promise<ConsoleEvent[]>;

export const PAGE_LIMIT = 500;
export const MAX_PAGES = 20;

/** The latest event to play from before the position; asks the recorder when none is loaded. */
export async function previousEvent(
  loaded: readonly ConsoleEvent[],
  positionMs: number,
  playFrom: (e: ConsoleEvent) => number,
  page: EventPage,
): Promise<number | null> {
  const limit = positionMs - 1_000;
  const earlier = loaded.map(playFrom).filter((t) => t < limit);
  if (earlier.length) return Math.max(...earlier);
  const asked = await page(20, limit, null);
  const found = asked.map(playFrom).find((t) => t < limit);
  return found ?? null;
}

/**
 * The earliest event to play from after the position. The recorder lists
 * newest first, so without a loaded one it pages back from the newest events
 * after the position, keeping each page's oldest, until a short page.
 */
export async function nextEvent(
  loaded: readonly ConsoleEvent[],
  positionMs: number,
  playFrom: (e: ConsoleEvent) => number,
  page: EventPage,
): Promise<number | null> {
  const later = loaded.map(playFrom).filter((t) => t > positionMs + 500);
  if (later.length) return Math.min(...later);
  let before: number | null = null;
  let oldest: ConsoleEvent | null = null;
  for (let i = 0; i < MAX_PAGES; i++) {
    const asked = await page(PAGE_LIMIT, before, positionMs + 3_500);
    if (asked.length === 0) break;
    oldest = asked[asked.length - 1];
    if (asked.length < PAGE_LIMIT) break;
    before = oldest.occurred_at_ms - 1;
  }
  return oldest ? playFrom(oldest) : null;
}

export type ClipCheck<T> = { notice: string } | { open: T };

/**
 * What exporting (or adding to an investigation) does from the stage: the
 * marked range when both marks are set and it is short enough, else the
 * moment on screen; nothing while live.
 */
export function clipAction<T>(
  marks: ClipMarks,
  live: boolean,
  positionMs: number,
  rules: { maxMs: number; tooLong: string; whileLive: string; range: (from: number, to: number) => T; moment: (at: number) => T },
): ClipCheck<T> {
  if (bothMarks(marks)) {
    if (marks.outMs - marks.inMs > rules.maxMs) return { notice: rules.tooLong };
    return { open: rules.range(marks.inMs, marks.outMs) };
  }
  if (live) return { notice: rules.whileLive };
  return { open: rules.moment(positionMs) };
}
