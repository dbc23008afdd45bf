// How pages of events join the list a feed shows. The list is newest first;
// nothing here does I/O.
import type { ConsoleEvent } from '../core/wasm';

/**
 * A recorder that ignores the "before" bound answers the same page for ever;
 * the feed gives up after this many pages in one step back, as the playback
 * screen's paging does.
 */
export const MAX_OLDER_PAGES = 20;

/** The events of `answer` that are not listed yet. */
export function unlisted(answer: readonly ConsoleEvent[], listed: readonly ConsoleEvent[]): ConsoleEvent[] {
  const ids = new Set(listed.map((e) => e.id));
  return answer.filter((e) => !ids.has(e.id));
}

/**
 * A fresh first page merged into the list. A full page keeps, after it, the
 * listed events it does not hold and that are not newer than its last one, so
 * what was already paged in stays; a short page is the whole list.
 */
export function mergeFresh(
  answer: readonly ConsoleEvent[],
  listed: readonly ConsoleEvent[],
  page: number,
  more: boolean,
): { events: ConsoleEvent[]; more: boolean } {
  if (answer.length < page) return { events: [...answer], more: false };
  const oldest = answer[answer.length - 1].occurred_at_ms;
  const kept = unlisted(listed, answer).filter((e) => e.occurred_at_ms <= oldest);
  return { events: [...answer, ...kept], more: kept.length === 0 ? true : more };
}
