// The latest events and alerts, the recorder's own alerts, and their
// acknowledgements. Polled, and read again shortly after the recorder's
// event stream says something happened.
import { useCallback, useEffect, useMemo, useState } from 'preact/hooks';
import { useLoader } from '../loaders';
import type { RecorderBackend } from '../backend';
import type { ConsoleApi, SystemAlert, SystemAlerts } from '../api';
import { EMPTY_SYSTEM_ALERTS } from '../api/alerts';
import { errorStatus } from '../errors';
import type { ConsoleEvent } from '../wasm';

/** Events also arrive through the stream; this catches what a dropped stream missed. */
export const EVENTS_MS = 30_000;
export const SYSTEM_ALERTS_MS = 30_000;
/** A burst of stream messages is read back as one reload once it has been quiet this long. */
export const STREAM_SETTLE_MS = 800;
/** How many of the latest events and alerts the console keeps. */
export const EVENT_COUNT = 200;

interface Lists {
  events: ConsoleEvent[];
  alerts: ConsoleEvent[];
}

const nothing = () => Promise.resolve(null);
const acknowledged = (e: ConsoleEvent): ConsoleEvent => (e.acknowledged ? e : { ...e, acknowledged: true });
const isUnread = (item: SystemAlert) => !item?.acknowledged;

export interface EventLists {
  events: ConsoleEvent[];
  alerts: ConsoleEvent[];
  unread: number;
  refreshEvents: () => void;
  acknowledge: (eventId: string) => Promise<void>;
  /** Events marked read in this page once the recorder took it, older ones than the lists hold included. */
  readIds: ReadonlySet<string>;
  acknowledgeAll: () => Promise<void>;
  systemAlerts: SystemAlert[];
  refreshSystemAlerts: () => void;
  acknowledgeSystemAlert: (id: string) => Promise<void>;
}

export function useEventLists(api: ConsoleApi, backend: RecorderBackend, screen: boolean): EventLists {
  // Events and alerts: kept here so an acknowledgement shows at once.
  const [lists, setLists] = useState<Lists>({ events: [], alerts: [] });
  const eventsLoad = useLoader(
    async (): Promise<Lists | null> => {
      if (screen) return null;
      const [events, alerts] = await Promise.all([
        backend.events(null, EVENT_COUNT),
        backend.events(null, EVENT_COUNT, null, null, { alerts: true }),
      ]);
      return { events, alerts };
    },
    [backend, screen],
    screen ? undefined : EVENTS_MS,
    'last-arrival',
  );
  useEffect(() => {
    if (eventsLoad.data) setLists(eventsLoad.data);
  }, [eventsLoad.data]);
  const refreshEvents = eventsLoad.reload;

  // The event stream says only that something happened; the lists are read again.
  useEffect(() => {
    if (screen) return;
    const url = backend.eventStreamUrl();
    if (!url || typeof EventSource !== 'function') return;
    const stream = new EventSource(url);
    let timer: ReturnType<typeof setTimeout> | undefined;
    stream.onmessage = () => {
      clearTimeout(timer);
      timer = setTimeout(refreshEvents, STREAM_SETTLE_MS);
    };
    return () => {
      stream.close();
      clearTimeout(timer);
    };
  }, [backend, screen]);

  const [systemAlerts, setSystemAlerts] = useState<SystemAlerts>(EMPTY_SYSTEM_ALERTS);
  const systemAlertsLoad = useLoader(
    () => (screen ? nothing() : api.systemAlerts('all')),
    [api, screen],
    screen ? undefined : SYSTEM_ALERTS_MS,
    'last-arrival',
  );
  useEffect(() => {
    if (systemAlertsLoad.data) setSystemAlerts(systemAlertsLoad.data);
  }, [systemAlertsLoad.data]);
  const refreshSystemAlerts = systemAlertsLoad.reload;

  // Screens that list events beyond the newest ones here (the search feed) show these as read too.
  const [readIds, setReadIds] = useState<ReadonlySet<string>>(() => new Set());
  const acknowledge = useCallback(
    async (eventId: string) => {
      const mark = (e: ConsoleEvent) => (e.id === eventId ? acknowledged(e) : e);
      setLists((l) => ({ events: l.events.map(mark), alerts: l.alerts.map(mark) }));
      try {
        await api.acknowledge(eventId);
        setReadIds((ids) => (ids.has(eventId) ? ids : new Set(ids).add(eventId)));
      } finally {
        refreshEvents();
      }
    },
    [api, refreshEvents],
  );

  const acknowledgeAll = useCallback(async () => {
    setLists((l) => ({ events: l.events.map(acknowledged), alerts: l.alerts.map(acknowledged) }));
    const withRecorder = systemAlerts.available;
    if (withRecorder) {
      setSystemAlerts((s) => ({
        ...s,
        items: s.items.map((item) => ({ ...item, acknowledged: true })),
        unacknowledged_count: 0,
      }));
    }
    try {
      await Promise.all([
        api.acknowledgeAll(),
        withRecorder
          ? api.acknowledgeAllSystemAlerts().catch((error: unknown) => {
              if (errorStatus(error) !== 404) throw error;
            })
          : null,
      ]);
    } finally {
      refreshEvents();
      if (withRecorder) refreshSystemAlerts();
    }
  }, [api, systemAlerts.available, refreshEvents, refreshSystemAlerts]);

  const acknowledgeSystemAlert = useCallback(
    async (id: string) => {
      setSystemAlerts((s) => ({
        ...s,
        items: s.items.map((item) => (item?.id === id ? { ...item, acknowledged: true } : item)),
      }));
      try {
        await api.acknowledgeSystemAlert(id);
      } finally {
        refreshSystemAlerts();
      }
    },
    [api, refreshSystemAlerts],
  );

  const unread = lists.alerts.filter((e) => !e.acknowledged).length + systemAlerts.items.filter(isUnread).length;

  return useMemo(
    () => ({
      events: lists.events,
      alerts: lists.alerts,
      unread,
      refreshEvents,
      acknowledge,
      readIds,
      acknowledgeAll,
      systemAlerts: systemAlerts.items,
      refreshSystemAlerts,
      acknowledgeSystemAlert,
    }),
    [lists, unread, refreshEvents, acknowledge, readIds, acknowledgeAll, systemAlerts.items, refreshSystemAlerts, acknowledgeSystemAlert],
  );
}
