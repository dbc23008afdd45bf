// A list of the recorder's events, newest first, that loads further back on
// request and takes in fresh events as the console state sees them arrive.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useConsole } from '../core/state';
import type { ConsoleEvent } from '../core/wasm';
import { MAX_OLDER_PAGES, mergeFresh, unlisted } from './feedRules';

export interface EventFeedOptions {
  page?: number;
  fromMs?: number | null;
  toMs?: number | null;
  profileId?: string | null;
  plate?: string | null;
}

export interface EventFeed {
  events: ConsoleEvent[];
  /** The first page is loading. */
  loading: boolean;
  /** Older events may exist. */
  more: boolean;
  /** An older page is loading. */
  busy: boolean;
  error: unknown;
  loadMore: () => void;
  reload: () => void;
}

/** One page of events before `beforeMs` (newest first), as the recorder's event list gives it. */
export type FetchEvents = (
  cameraId: string | null,
  limit: number,
  beforeMs: number | null,
  afterMs: number | null,
  filter: { profileId?: string | null; plate?: string | null },
) => Promise<ConsoleEvent[]>;

export const DEFAULT_PAGE = 100;

interface FeedState {
  events: ConsoleEvent[];
  loading: boolean;
  more: boolean;
  busy: boolean;
  error: unknown;
}

const START: FeedState = { events: [], loading: true, more: false, busy: false, error: null };

export function useEventFeed(cameraId: string | null | undefined, options: EventFeedOptions = {}): EventFeed {
  const { backend, events, alerts, readIds } = useConsole();
  const fetchEvents = useCallback<FetchEvents>(
    (camera, limit, before, after, filter) => backend.events(camera, limit, before, after, filter),
    [backend],
  );
  return useEventFeedFrom(fetchEvents, events, alerts, readIds, cameraId, options);
}

/**
 * The feed over any source of pages. `latest` is the console state's newest
 * events (a change of its first event asks the first page again); `held` and
 * `latest` also give the current form of an event the state holds, so a
 * "read" mark shows at once. `readIds` are the events marked read in this
 * page, which also covers events older than the state holds.
 */
export function useEventFeedFrom(
  fetchEvents: FetchEvents,
  latest: readonly ConsoleEvent[],
  held: readonly ConsoleEvent[],
  readIds: ReadonlySet<string>,
  cameraId: string | null | undefined,
  { page = DEFAULT_PAGE, fromMs = null, toMs = null, profileId = null, plate = null }: EventFeedOptions = {},
): EventFeed {
  const [state, setState] = useState<FeedState>(START);
  const current = useRef(state);
  current.current = state;
  const sequence = useRef(0);
  const olderRunning = useRef(false);
  const camera = cameraId || null;
  const filter = { profileId: profileId || null, plate: plate || null };
  const ask = (limit: number, before: number | null) => fetchEvents(camera, limit, before, fromMs, filter);
  const askRef = useRef(ask);
  askRef.current = ask;

  const reload = useCallback(() => {
    const n = ++sequence.current;
    olderRunning.current = false;
    setState(START);
    askRef.current(page, toMs).then(
      (answer) => {
        if (n === sequence.current) setState({ ...START, loading: false, events: answer, more: answer.length >= page });
      },
      (error: unknown) => {
        if (n === sequence.current) setState({ ...START, loading: false, error });
      },
    );
  }, [page, toMs]);

  useEffect(() => {
    reload();
    return () => void sequence.current++;
  }, [camera, fromMs, toMs, page, filter.profileId, filter.plate]);

  // A new event at the top of the console state: take in the fresh first page.
  const newest = latest[0]?.id ?? null;
  const seenNewest = useRef(newest);
  useEffect(() => {
    if (seenNewest.current === newest) return;
    seenNewest.current = newest;
    if (current.current.loading) return;
    const n = sequence.current;
    askRef.current(page, toMs).then(
      (answer) => {
        if (n !== sequence.current) return;
        setState((s) => ({ ...s, ...mergeFresh(answer, s.events, page, s.more) }));
      },
      () => {
        // The next new event asks again; the list shown is still right.
      },
    );
  }, [newest]);

  const loadMore = useCallback(() => {
    const s = current.current;
    if (olderRunning.current || s.loading || !s.more || s.events.length === 0) return;
    olderRunning.current = true;
    const n = sequence.current;
    setState((x) => ({ ...x, busy: true }));
    void (async () => {
      let bound = s.events[s.events.length - 1].occurred_at_ms;
      let fresh: ConsoleEvent[] = [];
      let full = false;
      try {
        for (let tries = 0; tries < MAX_OLDER_PAGES; tries++) {
          const answer = await askRef.current(page, bound);
          if (n !== sequence.current) return;
          full = answer.length >= page;
          fresh = unlisted(answer, current.current.events);
          if (fresh.length > 0 || !full) break;
          // A full page of events already listed: they all share one moment, or
          // the recorder did not take the bound. Step past that moment.
          bound -= 1;
        }
        setState((x) => ({ ...x, busy: false, events: [...x.events, ...unlisted(fresh, x.events)], more: full && fresh.length > 0 }));
      } catch (error) {
        if (n === sequence.current) setState((x) => ({ ...x, busy: false, more: false, error }));
      } finally {
        if (n === sequence.current) olderRunning.current = false;
      }
    })();
  }, [page]);

  const byId = useMemo(() => {
    const map = new Map<string, ConsoleEvent>();
    for (const e of held) map.set(e.id, e);
    for (const e of latest) map.set(e.id, e);
    return map;
  }, [latest, held]);
  const shown = useMemo(
    () =>
      state.events.map((e) => {
        const current = byId.get(e.id) ?? e;
        return !current.acknowledged && readIds.has(e.id) ? { ...current, acknowledged: true } : current;
      }),
    [state.events, byId, readIds],
  );

  return { ...state, events: shown, loadMore, reload };
}
