// What the search screen asks for, worked out from what the user typed and
// chose: the parsed query, its chips, the time range, the event feed's
// options and the footage query. It does no I/O and reads no clock.
import { GROUP_KINDS, GROUP_LABELS, parseQuery, type ParsedQuery, type QueryPart, type QueryProfile } from './parseQuery';

/** The events asked per page on the search screen. */
export const SEARCH_PAGE = 200;

export interface Range {
  fromMs: number | null;
  toMs: number | null;
  /** Both ends are set and the end is not after the start. */
  inverted: boolean;
}

const LOCAL_TIME = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/;

/** The local date and time of a date-and-time field's value, in ms; null when empty or invalid. */
export function localTimeMs(value: string): number | null {
  const m = LOCAL_TIME.exec(value);
  if (!m) return null;
  const [year, month, day, hour, minute, second = 0] = m.slice(1).map((x) => (x === undefined ? 0 : Number(x)));
  const date = new Date(year, month - 1, day, hour, minute, second);
  // A day that does not exist (Feb 30) is not read as another one.
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) return null;
  return date.getTime();
}

export function rangeOf(from: string, to: string): Range {
  const fromMs = localTimeMs(from);
  const toMs = localTimeMs(to);
  return { fromMs, toMs, inverted: fromMs != null && toMs != null && toMs <= fromMs };
}

export interface Chip {
  part: QueryPart;
  label: string;
}

export interface SearchPlan<P extends QueryProfile> {
  parsed: ParsedQuery<P>;
  chips: Chip[];
  feed: { page: number; fromMs: number | null; toMs: number | null; profileId: string | null; plate: string | null };
  /** What the recorder's footage search is asked; empty for none. */
  footageQuery: string;
  kinds: string[];
  showFootage: boolean;
}

export function searchPlan<P extends QueryProfile>(
  query: string,
  profiles: readonly P[],
  released: ReadonlySet<QueryPart>,
  range: Range,
): SearchPlan<P> {
  const parsed = parseQuery(query, profiles, released);
  const chips: Chip[] = [];
  if (parsed.who) chips.push({ part: 'who', label: parsed.who.name });
  if (parsed.plate) chips.push({ part: 'plate', label: `Plate ${parsed.plate}` });
  if (parsed.what !== 'all') chips.push({ part: 'what', label: GROUP_LABELS[parsed.what] });
  // A person or plate is already a filter on the events; the footage search gets the other words.
  const footageQuery = parsed.who || parsed.plate ? parsed.words : query.trim();
  return {
    parsed,
    chips,
    feed: {
      page: SEARCH_PAGE,
      fromMs: range.inverted ? null : range.fromMs,
      toMs: range.inverted ? null : range.toMs,
      profileId: parsed.who?.id ?? null,
      plate: parsed.plate || null,
    },
    footageQuery,
    kinds: GROUP_KINDS[parsed.what],
    showFootage: footageQuery !== '' && !range.inverted,
  };
}

/**
 * The count beside the chips: "12 events", "200+ events", "1 event"; "" while
 * no list is shown (the first page loading, or a failure in its place), so
 * the count never claims events the screen does not show.
 */
export function countText(listed: number, more: boolean, unshown: boolean, inverted: boolean): string {
  if (unshown) return '';
  if (inverted) return 'The end is before the start';
  if (more) return `${listed}+ events`;
  return listed === 1 ? '1 event' : `${listed} events`;
}
