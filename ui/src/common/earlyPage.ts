// A feed's opening page asked before its screen is drawn: a section asks it
// as the section is chosen, and the feed whose first ask is the same one
// takes that answer instead of asking again, while nothing newer has arrived
// since. Part of the shell's code, so it stays small.
import type { RecorderBackend } from '../core/backend';
import type { ConsoleEvent } from '../core/wasm';

/** An answer asked longer ago than this is asked again rather than shown. */
export const EARLY_PAGE_FRESH_MS = 10_000;

/** One page of a feed: `limit` events of a camera (all with none) before and after two times, of a person or plate. */
export interface FeedAsk {
  camera: string | null;
  limit: number;
  beforeMs: number | null;
  afterMs: number | null;
  profileId?: string | null;
  plate?: string | null;
}

interface Early {
  backend: RecorderBackend;
  ask: FeedAsk;
  newestEventId: string | null;
  askedAtMs: number;
  answer: Promise<ConsoleEvent[]>;
}

let early: Early | null = null;

/** Asks `ask` now; `newestEventId` is the console state's newest event, which the answer is current for. */
export function askEarly(backend: RecorderBackend, ask: FeedAsk, newestEventId: string | null, nowMs = Date.now()): void {
  const answer = backend.events(ask.camera, ask.limit, ask.beforeMs, ask.afterMs, { profileId: ask.profileId, plate: ask.plate });
  // A failure is the feed's to show once it takes the answer; one never taken is not an error.
  answer.catch(() => {});
  early = { backend, ask, newestEventId, askedAtMs: nowMs, answer };
}

const sameAsk = (a: FeedAsk, b: FeedAsk) =>
  (a.camera || null) === (b.camera || null) &&
  a.limit === b.limit &&
  (a.beforeMs ?? null) === (b.beforeMs ?? null) &&
  (a.afterMs ?? null) === (b.afterMs ?? null) &&
  (a.profileId || null) === (b.profileId || null) &&
  (a.plate || null) === (b.plate || null);

/**
 * The early answer, given once, to the same ask of the same backend while
 * the console state's newest event is still the one it was; otherwise null,
 * and the early answer is dropped.
 */
export function takeEarly(
  backend: RecorderBackend,
  ask: FeedAsk,
  newestEventId: string | null,
  nowMs = Date.now(),
): Promise<ConsoleEvent[]> | null {
  const taken = early;
  early = null;
  if (!taken || taken.backend !== backend || !sameAsk(taken.ask, ask)) return null;
  if (taken.newestEventId !== newestEventId || nowMs - taken.askedAtMs > EARLY_PAGE_FRESH_MS) return null;
  return taken.answer;
}
