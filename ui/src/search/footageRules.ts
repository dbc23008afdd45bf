// Stretches of recordings the recorder's footage search found: which of them
// an event on the list already covers, their badges, icon and open time. It
// does no I/O and reads no clock.
import { CATEGORY_NAMES, PLAY_LEAD_MS, thingName } from '../core/eventTexts';
import type { FootageMatch } from '../core/api/search';
import type { ConsoleEvent, EventCategory } from '../core/wasm';

export type { FootageMatch };
export type FootageObject = FootageMatch['objects'][number];

/** The results asked per page. */
export const FOOTAGE_PAGE = 30;

const hasOwn = (table: object, key: string) => Object.prototype.hasOwnProperty.call(table, key);

export function timeMs(text: string | null | undefined): number | null {
  if (typeof text !== 'string' || text === '') return null;
  const ms = Date.parse(text);
  return Number.isNaN(ms) ? null : ms;
}

/** The items of `page` whose segment is not loaded yet, after the loaded ones. */
export function appendPage(loaded: readonly FootageMatch[], page: readonly FootageMatch[]): FootageMatch[] {
  const seen = new Set(loaded.map((m) => m.segment_id));
  const out = [...loaded];
  for (const item of page) {
    if (seen.has(item.segment_id)) continue;
    seen.add(item.segment_id);
    out.push(item);
  }
  return out;
}

export interface FootageSplit {
  listed: FootageMatch[];
  /** Descriptions of covered segments, by the id of each event that covers them. */
  notes: Record<string, string>;
}

/**
 * An item is covered when a listed event of its camera happened within its
 * span (both ends included): the event card already stands for it, and its
 * description becomes the card's note.
 */
export function splitFootage(items: readonly FootageMatch[], events: readonly ConsoleEvent[]): FootageSplit {
  const listed: FootageMatch[] = [];
  const notes: Record<string, string> = {};
  for (const item of items) {
    const from = timeMs(item.from);
    const to = timeMs(item.to);
    const covering =
      from == null || to == null
        ? []
        : events.filter((e) => e.camera_id === item.camera_id && e.occurred_at_ms >= from && e.occurred_at_ms <= to);
    if (covering.length === 0) {
      listed.push(item);
      continue;
    }
    if (item.description) for (const e of covering) notes[e.id] = item.description;
  }
  return { listed, notes };
}

const withCount = (text: string, count: number) => (count > 1 ? `${text} ×${count}` : text);

export function objectBadge(object: FootageObject): string {
  return withCount(thingName(object.label), object.count);
}

/** An event label as a person reads it: its category's name, else the label spelled out. */
export function eventLabel(label: string): string {
  if (hasOwn(CATEGORY_NAMES, label)) return CATEGORY_NAMES[label as EventCategory];
  const spaced = label.replace(/[_.-]+/g, ' ').trim();
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

export function eventBadges(item: FootageMatch): string[] {
  const named = new Set(item.objects.flatMap((o) => [o.kind, o.label]));
  return item.events.filter((e) => !named.has(e.label)).map((e) => withCount(eventLabel(e.label), e.count));
}

/** The category whose icon stands for an item. */
export function itemCategory(item: FootageMatch): EventCategory {
  const first = item.objects[0];
  const value = first?.kind || first?.label || item.events[0]?.label || item.moments[0]?.what || 'motion';
  return hasOwn(CATEGORY_NAMES, value) ? (value as EventCategory) : 'other';
}

/** The best moment to open an item at. */
export function openTimeMs(item: FootageMatch): number | null {
  return timeMs(item.open_at) ?? timeMs(item.from);
}

/** Playback starts a little before a moment, so what leads up to it is seen. */
export function playFromMoment(ms: number): number {
  return ms - PLAY_LEAD_MS;
}

/** Proposed clips reach this far before and after an item's open time. */
export const CLIP_BEFORE_MS = 5_000;
export const CLIP_AFTER_MS = 55_000;
const CLIP_MIN_MS = 1_000;

/**
 * The clip proposed for adding an item to an investigation: around its open
 * time, never past now (footage after now does not exist yet), at least a
 * second long.
 */
export function proposedClip(openMs: number, nowMs: number): { fromMs: number; toMs: number } {
  const fromMs = openMs - CLIP_BEFORE_MS;
  return { fromMs, toMs: Math.max(Math.min(openMs + CLIP_AFTER_MS, nowMs), fromMs + CLIP_MIN_MS) };
}
