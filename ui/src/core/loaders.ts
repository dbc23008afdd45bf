// Hooks that most screens and the console state share: a clock that
// re-renders, a loader that never shows a stale answer, and a camera still
// that refreshes itself.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { objectAddress, releaseObjectAddress } from './address';
import { useLatestToken } from './latest';

/** The current time in ms, updated every `periodMs`. */
export function useNow(periodMs = 1000): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), periodMs);
    return () => clearInterval(timer);
  }, [periodMs]);
  return now;
}

export interface LoaderState<T> {
  /** The last successful answer; undefined before the first. */
  data: T | undefined;
  /** The last failure, or null. */
  error: unknown;
  loading: boolean;
  /** Loads again; settles once this run's answer (or failure) is applied or dropped. */
  reload: () => Promise<void>;
}

/**
 * Which answer is shown when runs overlap. "newest-run": only the latest
 * run's answer, so a slow answer never overwrites a newer one (a screen's
 * search or filter). "last-arrival": every answer as it arrives, so a load
 * slower than its period still lands (the console state's polls).
 */
export type LoaderOrder = 'newest-run' | 'last-arrival';

/**
 * Runs `load` at mount and whenever `deps` or `pollMs` change, and every
 * `pollMs` when given. Answers are applied in the given `order`; an answer
 * to a run started before the deps changed, or before unmounting, is never
 * applied. A failure keeps the data already shown.
 */
export function useLoader<T>(
  load: () => Promise<T>,
  deps: readonly unknown[],
  pollMs?: number,
  order: LoaderOrder = 'newest-run',
): LoaderState<T> {
  const latestLoad = useRef(load);
  latestLoad.current = load;
  // Dropped when the deps change or the hook unmounts: older runs are then stale whatever the order.
  const runs = useLatestToken();
  const [state, setState] = useState<Omit<LoaderState<T>, 'reload'>>({
    data: undefined,
    error: null,
    loading: true,
  });

  const latestOrder = useRef(order);
  latestOrder.current = order;

  const run = useCallback(() => {
    const applies = latestOrder.current === 'last-arrival' ? runs.hold() : runs.take();
    let answer: Promise<T>;
    try {
      answer = Promise.resolve(latestLoad.current());
    } catch (error) {
      answer = Promise.reject(error);
    }
    return answer.then(
      (data) => {
        if (applies()) setState({ data, error: null, loading: false });
      },
      (error: unknown) => {
        if (applies()) setState((s) => ({ data: s.data, error, loading: false }));
      },
    );
  }, []);

  useEffect(() => {
    setState((s) => (s.loading ? s : { ...s, loading: true }));
    void run();
    const timer = pollMs && pollMs > 0 ? setInterval(() => void run(), pollMs) : undefined;
    return () => {
      runs.drop();
      clearInterval(timer);
    };
    // The caller's deps decide when to start again, as with useEffect.
  }, [...deps, pollMs]);

  return { ...state, reload: run };
}

export interface SnapshotOptions {
  atMs?: number | null;
  everyMs?: number | null;
  enabled?: boolean;
  width?: number | null;
}

/** Fetches a camera's still: the recorder's snapshot request. */
export type FetchStill = (cameraId: string, atMs?: number | null, width?: number | null) => Promise<Blob>;

// A camera that keeps failing is asked less often, up to this many periods apart.
const MAX_BACKOFF = 8;

/**
 * An object address of the camera's still, or null. With `everyMs` it asks
 * again after each answer: every period while it succeeds, after 2, 4 and at
 * most 8 periods while it fails. The still itself comes from `fetchStill`.
 */
export function useSnapshotFrom(
  fetchStill: FetchStill,
  cameraId: string | null | undefined,
  { atMs, everyMs, enabled = true, width }: SnapshotOptions = {},
): string | null {
  const latestFetch = useRef(fetchStill);
  latestFetch.current = fetchStill;
  const [url, setUrl] = useState<string | null>(null);

  useEffect(() => {
    if (!cameraId || !enabled) {
      setUrl(null);
      return;
    }
    let stopped = false;
    let failures = 0;
    let shown: string | null = null;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const ask = async () => {
      try {
        const blob = await latestFetch.current(cameraId, atMs, width);
        if (stopped) return;
        const next = objectAddress(blob);
        setUrl(next);
        if (shown) releaseObjectAddress(shown);
        shown = next;
        failures = 0;
      } catch {
        if (stopped) return;
        failures++;
      }
      if (everyMs && everyMs > 0) timer = setTimeout(ask, everyMs * Math.min(MAX_BACKOFF, 2 ** failures));
    };
    void ask();
    return () => {
      stopped = true;
      clearTimeout(timer);
      if (shown) releaseObjectAddress(shown);
      setUrl(null);
    };
  }, [cameraId, atMs, everyMs, enabled, width]);

  return url;
}
