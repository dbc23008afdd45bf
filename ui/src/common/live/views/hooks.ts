// Views, tours and monitor windows as hooks: the lists come from the user's
// preferences, the tour clock from the core, monitors from the broadcast channel.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { checkedAddress } from '../../../core/address';
import { useConsoleAccount, useConsoleCameras, type PrefsStatus } from '../../../core/state';
import { tourStep } from '../../../core/wasm';
import {
  MONITOR_CHANNEL,
  MONITOR_FEATURES,
  monitorWindowName,
  readMessage,
  smallestFreeMonitor,
  wallHash,
  withMonitor,
  type MonitorContent,
  type MonitorMessage,
} from './monitorProtocol';
import {
  readTours,
  readViews,
  toursWithout,
  tourPages,
  nextIn,
  sameName,
  upsert,
  TOURS_KEY,
  VIEWS_KEY,
  type CameraTour,
  type SavedView,
  type TourPage,
} from './model';

/** The tour's step is looked at twice a second, so the countdown never skips a second. */
export const TOUR_TICK_MS = 500;

export const VIEW_NAME_TAKEN = 'A view with this name already exists.';

export interface Views {
  views: SavedView[];
  tours: CameraTour[];
  /** Whether the lists were read from the recorder: until then they are not the user's lists. */
  status: PrefsStatus;
  /** Resolves with the view once the recorder kept it; `unique` refuses a name another view has. */
  saveView: (view: Omit<SavedView, 'id'> & { id?: string }, unique?: boolean) => Promise<SavedView>;
  deleteView: (id: string) => Promise<void>;
  saveTour: (tour: Omit<CameraTour, 'id'> & { id?: string }) => Promise<CameraTour>;
  deleteTour: (id: string) => Promise<void>;
}

/**
 * The user's views and tours. Each change is made from the lists as the
 * recorder keeps them (never from a list that was not read), and resolves
 * once the recorder kept it; a failed write leaves the lists as they were.
 */
export function useViews(): Views {
  const { prefs, prefsStatus, setPref } = useConsoleAccount();
  const views = useMemo(() => readViews(prefs[VIEWS_KEY]), [prefs[VIEWS_KEY]]);
  const tours = useMemo(() => readTours(prefs[TOURS_KEY]), [prefs[TOURS_KEY]]);
  const saveView = useCallback(
    async (view: Omit<SavedView, 'id'> & { id?: string }, unique = false) => {
      let saved: SavedView | undefined;
      await setPref(VIEWS_KEY, (stored) => {
        const list = readViews(stored);
        if (unique && list.some((v) => v.id !== view.id && sameName(v.name, view.name))) throw new Error(VIEW_NAME_TAKEN);
        const made = upsert<SavedView>(list, view);
        saved = made.saved;
        return made.list;
      });
      return saved!;
    },
    [setPref],
  );
  const deleteView = useCallback(
    async (id: string) => {
      await setPref(VIEWS_KEY, (stored) => readViews(stored).filter((v) => v.id !== id));
      // The view is gone first: a tour naming a view that is gone only skips it.
      if (toursWithout(tours, id)) await setPref(TOURS_KEY, (stored) => toursWithout(readTours(stored), id) ?? stored);
    },
    [tours, setPref],
  );
  const saveTour = useCallback(
    async (tour: Omit<CameraTour, 'id'> & { id?: string }) => {
      let saved: CameraTour | undefined;
      await setPref(TOURS_KEY, (stored) => {
        const made = upsert<CameraTour>(readTours(stored), tour);
        saved = made.saved;
        return made.list;
      });
      return saved!;
    },
    [setPref],
  );
  const deleteTour = useCallback(
    (id: string) => setPref(TOURS_KEY, (stored) => readTours(stored).filter((t) => t.id !== id)),
    [setPref],
  );
  return { views, tours, status: prefsStatus, saveView, deleteView, saveTour, deleteTour };
}

export interface TourStatus {
  tour: CameraTour;
  step: number;
  steps: number;
  title: string;
  ids: string[];
  nextIn: number;
}

/** Where a tour started at `startMs` is at `nowMs`. Pure. */
export function tourStatus(tour: CameraTour, pages: readonly TourPage[], startMs: number, nowMs: number): TourStatus {
  if (pages.length === 0) return { tour, step: 0, steps: 0, title: '', ids: [], nextIn: 0 };
  const step = tourStep(startMs, nowMs, tour.dwell_s, pages.length);
  const page = pages[step] ?? pages[0];
  return { tour, step, steps: pages.length, title: page.title, ids: page.ids, nextIn: nextIn(startMs, nowMs, tour.dwell_s) };
}

/** The status of the tour `tourId`, started when the id was set; null when no such tour exists. */
export function useTour(tourId: string | null | undefined): TourStatus | null {
  const { cameras } = useConsoleCameras();
  const { views, tours } = useViews();
  const [start, setStart] = useState(() => Date.now());
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const at = Date.now();
    setStart(at);
    setNow(at);
    if (!tourId) return;
    const timer = setInterval(() => setNow(Date.now()), TOUR_TICK_MS);
    return () => clearInterval(timer);
  }, [tourId]);
  const tour = tourId ? tours.find((t) => t.id === tourId) : undefined;
  const pages = useMemo(() => (tour ? tourPages(tour, views, cameras) : []), [tour, views, cameras]);
  return tour ? tourStatus(tour, pages, start, now) : null;
}

function openChannel(): BroadcastChannel | null {
  return typeof BroadcastChannel === 'function' ? new BroadcastChannel(MONITOR_CHANNEL) : null;
}

export interface Monitors {
  monitors: number[];
  open: (content: MonitorContent | null) => boolean;
  send: (n: number, content: MonitorContent) => void;
}

/** The Live side: which monitor windows are open, opening one, and sending one what to show. */
export function useMonitors(): Monitors {
  const [monitors, setMonitors] = useState<number[]>([]);
  const channel = useRef<BroadcastChannel | null>(null);
  useEffect(() => {
    const ch = openChannel();
    if (!ch) return;
    channel.current = ch;
    ch.onmessage = (event) => {
      const message = readMessage(event.data);
      if (message?.t === 'hello') setMonitors((known) => withMonitor(known, message.n));
      else if (message?.t === 'bye') setMonitors((known) => known.filter((n) => n !== message.n));
    };
    ch.postMessage({ t: 'who' } satisfies MonitorMessage);
    return () => {
      channel.current = null;
      ch.close();
    };
  }, []);
  const open = useCallback(
    (content: MonitorContent | null) => {
      const n = smallestFreeMonitor(monitors);
      const address = checkedAddress(`${location.pathname}${location.search}${wallHash(n, content)}`);
      return !!address && !!window.open(address, monitorWindowName(n), MONITOR_FEATURES);
    },
    [monitors],
  );
  const send = useCallback((n: number, content: MonitorContent) => {
    channel.current?.postMessage({ t: 'show', n, content } satisfies MonitorMessage);
  }, []);
  return { monitors, open, send };
}

/** The monitor side: says it is open, answers who asks, and hands over what it is sent. */
export function useMonitorChannel(n: number, onShow: (content: MonitorContent) => void): void {
  const latestOnShow = useRef(onShow);
  latestOnShow.current = onShow;
  useEffect(() => {
    const ch = openChannel();
    if (!ch) return;
    const hello = () => ch.postMessage({ t: 'hello', n } satisfies MonitorMessage);
    let said = false;
    const bye = () => {
      if (said) return;
      said = true;
      ch.postMessage({ t: 'bye', n } satisfies MonitorMessage);
    };
    ch.onmessage = (event) => {
      const message = readMessage(event.data);
      if (message?.t === 'who') hello();
      else if (message?.t === 'show' && message.n === n) latestOnShow.current(message.content);
    };
    hello();
    window.addEventListener('pagehide', bye);
    return () => {
      window.removeEventListener('pagehide', bye);
      bye();
      ch.close();
    };
  }, [n]);
}
