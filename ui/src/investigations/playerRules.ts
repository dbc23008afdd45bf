// The investigation player's rules: the span it opens with, how far back it
// lets the user go, how the camera layout grows, the folder's markers on the
// timeline and stepping between them.
import type { Case, CaseItem } from '../core/api';
import type { TimelineMarker } from '../common/playback/recorded';
import { itemFromMs, kindLabel } from './itemKinds';

export const CLIP_LIMIT_MS = 7_200_000;
export const ITEM_SKIP_MS = 1_500;
export const SNAPSHOT_CHECK_MS = 1_000;
export const EARLIER_MS = 3_600_000;
export const FIRST_SPAN_MS = 600_000;
const SPAN_MIN = 120_000;
const SPAN_MAX = 2_678_400_000;

const parsed = (text: string | undefined) => (text ? Date.parse(text) : NaN);

/** 1.3 times the time covered, within 2 minutes .. 31 days; 10 minutes without one. */
export function firstSpan(c: Pick<Case, 'window_start' | 'window_end'>): number {
  const start = parsed(c.window_start);
  const end = parsed(c.window_end);
  if (Number.isNaN(start) || Number.isNaN(end)) return FIRST_SPAN_MS;
  return Math.min(SPAN_MAX, Math.max(SPAN_MIN, 1.3 * (end - start)));
}

/** An hour before the earliest of what was sought, the time covered, the start and the items; null when none parses. */
export function earliestPosition(
  c: Pick<Case, 'window_start'>,
  items: readonly Pick<CaseItem, 'from'>[],
  startMs: number | null,
  soughtMs: number | null,
): number | null {
  const times = [soughtMs, parsed(c.window_start), startMs, ...items.map(itemFromMs)].filter(
    (t): t is number => t !== null && !Number.isNaN(t),
  );
  return times.length === 0 ? null : Math.min(...times) - EARLIER_MS;
}

/** The layout with the case's cameras it never had appended; ids taken out of the grid stay out. */
export function grownLayout(layout: readonly string[], seen: ReadonlySet<string>, caseIds: readonly string[]): string[] {
  const fresh = caseIds.filter((id, i) => !seen.has(id) && caseIds.indexOf(id) === i);
  return fresh.length === 0 ? [...layout] : [...layout, ...fresh];
}

export type ClipProblem = 'unmarked' | 'too-long' | 'no-footage';

/** Why the marked clip cannot be added, or null; `recordedMs` answers the camera's footage between two times. */
export function clipProblem(marks: { inMs: number | null; outMs: number | null }, recordedMs: (from: number, to: number) => number): ClipProblem | null {
  if (marks.inMs === null || marks.outMs === null) return 'unmarked';
  if (marks.outMs - marks.inMs > CLIP_LIMIT_MS) return 'too-long';
  if (recordedMs(Math.floor(marks.inMs), Math.floor(marks.outMs)) === 0) return 'no-footage';
  return null;
}

/** One marker per item with a start, except notes and audit excerpts. */
export function itemMarkers(
  items: readonly CaseItem[],
  selected: string | null,
  cameraName: (id: string) => string | undefined,
  timeLabel: (item: CaseItem) => string,
): TimelineMarker[] {
  const markers: TimelineMarker[] = [];
  for (const item of items) {
    const startMs = itemFromMs(item);
    if (Number.isNaN(startMs) || item.kind === 'note' || item.kind === 'audit_excerpt') continue;
    const to = parsed(item.to);
    const name = item.camera_id ? cameraName(item.camera_id) : undefined;
    const label =
      `In the folder: ${kindLabel(item.kind).toLowerCase()}` +
      (name ? ` from ${name}` : '') +
      `, ${timeLabel(item)}` +
      (item.caption ? `. ${item.caption}` : '');
    markers.push({
      id: item.id,
      cameraId: item.camera_id ?? null,
      startMs,
      endMs: !Number.isNaN(to) && to > startMs ? to : null,
      current: item.id === selected,
      label,
    });
  }
  return markers;
}

/** The marker start to go to from the position; null when there is none that way. */
export function stepItem(markers: readonly Pick<TimelineMarker, 'startMs'>[], positionMs: number, step: -1 | 1): number | null {
  const starts = [...new Set(markers.map((m) => m.startMs))].sort((a, b) => a - b);
  if (step < 0) return starts.filter((s) => s < positionMs - ITEM_SKIP_MS).pop() ?? null;
  return starts.find((s) => s > positionMs + ITEM_SKIP_MS) ?? null;
}
