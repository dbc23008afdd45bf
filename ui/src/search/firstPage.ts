// The search feed's first page, asked the moment the section is chosen: the
// screen's code then arrives and draws while the recorder answers, and the
// screen's other loads (Memory, say) come after it. The feed takes the page
// when its own first ask is the same one and nothing newer has arrived since.
// Part of the shell's code, so it stays small.
import type { RecorderBackend } from '../core/backend';
import type { ConsoleEvent } from '../core/wasm';

/** The events asked per page on the search screen. */
export const SEARCH_PAGE = 200;
/** A page asked longer ago than this is asked again rather than shown. */
export const EARLY_PAGE_FRESH_MS = 10_000;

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
  newestEventId: string | null;
  askedAtMs: number;
  answer: Promise<ConsoleEvent[]>;
}

let early: Early | null = null;

/** Asks the first page the screen asks when it opens: every camera, no time range, no person or plate. */
export function askFirstPage(backend: RecorderBackend, newestEventId: string | null, nowMs = Date.now()): void {
  const answer = backend.events(null, SEARCH_PAGE, null, null, {});
  // A failure is the screen's to show once it takes the page; one never taken is not an error.
  answer.catch(() => {});
  early = { backend, newestEventId, askedAtMs: nowMs, answer };
}

const isOpeningAsk = (ask: FeedAsk) =>
  ask.camera == null && ask.limit === SEARCH_PAGE && ask.beforeMs == null && ask.afterMs == null && !ask.profileId && !ask.plate;

/**
 * The early page, given once, when `ask` is the opening ask of the same
 * backend and the console state's newest event is still the one it was;
 * otherwise null, and the early page is dropped.
 */
export function takeFirstPage(
  backend: RecorderBackend,
  ask: FeedAsk,
  newestEventId: string | null,
  nowMs = Date.now(),
): Promise<ConsoleEvent[]> | null {
  const taken = early;
  early = null;
  if (!taken || taken.backend !== backend || !isOpeningAsk(ask)) return null;
  if (taken.newestEventId !== newestEventId || nowMs - taken.askedAtMs > EARLY_PAGE_FRESH_MS) return null;
  return taken.answer;
}
