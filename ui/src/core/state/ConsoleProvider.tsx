// The signed-in console's shared state: cameras, events and alerts, the
// user's permissions and preferences, the site name, the assistant's waiting
// count, and where the console is. Polled on fixed periods through the
// loader hook and nudged by the recorder's event stream.
import { createContext, type ComponentChildren } from 'preact';
import { useCallback, useContext, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useLoader } from '../../kit/loaders';
import type { RecorderBackend } from '../backend';
import { createConsoleApi, type ConsoleApi } from '../consoleApi';
import { errorStatus, isApiError } from '../errors';
import { EMPTY_SYSTEM_ALERTS, type SystemAlerts } from '../shapes';
import { isHiddenCamera } from '../wasm';
import type { ConsoleEvent, ConsoleSession } from '../wasm';
import type { Wire } from '../wire';
import { buildCameraView, sortCameras, type CameraView } from './cameraView';
import {
  assistantHash,
  currentSection,
  parseAssistantRoute,
  redirectMemoryRoute,
  type AssistantAt,
  type AssistantSection,
  type Section,
} from './routes';

/** Re-asks who the user is while that keeps failing. */
export const ME_RETRY_MS = 15_000;
/** Cameras come and go, and their health changes: the list is read this often. */
export const CAMERAS_MS = 10_000;
/** Events also arrive through the stream; this catches what a dropped stream missed. */
export const EVENTS_MS = 30_000;
export const SYSTEM_ALERTS_MS = 30_000;
export const ASSISTANT_WAITING_MS = 20_000;
/** A burst of stream messages is read back as one reload once it has been quiet this long. */
export const STREAM_SETTLE_MS = 800;
/** How many of the latest events and alerts the console keeps. */
export const EVENT_COUNT = 200;

export interface PlayTarget {
  cameraId: string;
  atMs: number;
  seq: number;
}

export interface ConsoleContextValue {
  backend: RecorderBackend;
  api: ConsoleApi;
  session: ConsoleSession;
  can: (permission: string) => boolean;
  cameras: CameraView[];
  camerasLoaded: boolean;
  camera: (id: string | null | undefined) => CameraView | undefined;
  policies: Wire[];
  events: ConsoleEvent[];
  alerts: ConsoleEvent[];
  unread: number;
  prefs: Record<string, unknown>;
  setPref: (key: string, value: unknown) => void;
  siteName: string;
  setSiteName: (name: string) => void;
  refreshCameras: (ids?: string[]) => void;
  refreshPolicies: () => void;
  refreshEvents: () => void;
  acknowledge: (eventId: string) => Promise<void>;
  acknowledgeAll: () => Promise<void>;
  assistantWaiting: number;
  refreshAssistantWaiting: () => void;
  route: Section;
  go: (section: Section) => void;
  assistantAt: AssistantAt;
  goAssistant: (section: AssistantSection, id?: string | null, replace?: boolean) => void;
  playTarget: PlayTarget | null;
  openPlayback: (cameraId: string, atMs: number) => void;
  liveFocus: string | null;
  setLiveFocus: (cameraId: string | null) => void;
  openLive: (cameraId: string) => void;
  alertsOpen: boolean;
  setAlertsOpen: (open: boolean) => void;
  systemAlerts: Wire[];
  refreshSystemAlerts: () => void;
  acknowledgeSystemAlert: (id: string) => Promise<void>;
  limited: boolean;
}

const ConsoleContext = createContext<ConsoleContextValue | null>(null);

export function useConsole(): ConsoleContextValue {
  const value = useContext(ConsoleContext);
  if (!value) throw new Error('useConsole outside ConsoleProvider');
  return value;
}

export function useOptionalConsole(): ConsoleContextValue | null {
  return useContext(ConsoleContext);
}

interface CameraAnswers {
  list: Wire[];
  health: Map<string, Wire>;
  caps: Map<string, Wire | null>;
  sub: Map<string, boolean>;
}

interface Me {
  permissions: string[];
  limited: boolean;
}

interface EventLists {
  events: ConsoleEvent[];
  alerts: ConsoleEvent[];
}

const nothing = () => Promise.resolve(null);
const acknowledged = (e: ConsoleEvent): ConsoleEvent => (e.acknowledged ? e : { ...e, acknowledged: true });
const isUnread = (item: Wire) => !item?.acknowledged;

/** A refusal of anything but "not found": the camera is asked again at the next refresh. */
const askAgain = (error: unknown) => errorStatus(error) !== 404;

export interface ConsoleProviderProps {
  backend: RecorderBackend;
  session: ConsoleSession;
  /** The reduced mode of unattended display screens. */
  screen?: boolean;
  children?: ComponentChildren;
}

export function ConsoleProvider({ backend, session, screen = false, children }: ConsoleProviderProps) {
  const api = useMemo(() => createConsoleApi(backend), [backend]);

  // Who the user is: until the recorder says, an administrator may do everything.
  const [me, setMe] = useState<Me | null>(screen ? { permissions: [], limited: false } : null);
  const meLoad = useLoader(
    () => (screen || me ? nothing() : api.me()),
    [api, screen],
    screen || me ? undefined : ME_RETRY_MS,
  );
  useEffect(() => {
    const answer = meLoad.data;
    if (!answer || me) return;
    setMe({
      permissions: Array.isArray(answer.permissions) ? answer.permissions : [],
      limited: answer.user?.camera_scope === 'listed',
    });
  }, [meLoad.data]);
  const can = useCallback(
    (permission: string) => (me ? me.permissions.includes(permission) : session.is_admin),
    [me, session.is_admin],
  );

  // Cameras: the list and every camera's health on each refresh; capabilities
  // (or, for screens, the stream choice) once per camera for the page's life.
  const asked = useRef(new Set<string>());
  const caps = useRef(new Map<string, Wire | null>());
  const sub = useRef(new Map<string, boolean>());
  const loadCameras = async (): Promise<CameraAnswers> => {
    const list = (await api.cameras()).filter((c) => !isHiddenCamera(String(c?.name ?? '')));
    const fresh = list.filter((c) => !asked.current.has(c.id));
    for (const c of fresh) asked.current.add(c.id);
    const probes = fresh.map(async (c) => {
      try {
        if (screen) {
          const streams = await api.cameraStreams(c.id);
          const available = Array.isArray(streams?.streams) ? streams.streams.filter((s: Wire) => s?.available === true) : [];
          sub.current.set(c.id, !!streams?.low_stream_token || available.length > 1);
        } else {
          caps.current.set(c.id, await api.cameraCapabilities(c.id));
        }
      } catch (error) {
        if (askAgain(error)) asked.current.delete(c.id);
        if (!screen) caps.current.set(c.id, null);
      }
    });
    const health = new Map<string, Wire>();
    const checks = screen
      ? []
      : list.map(async (c) => {
          try {
            health.set(c.id, await api.cameraHealth(c.id));
          } catch {
            // A camera whose health can't be read has none this time.
          }
        });
    await Promise.all([...probes, ...checks]);
    return { list, health, caps: new Map(caps.current), sub: new Map(sub.current) };
  };
  const camerasLoad = useLoader(loadCameras, [api, screen], CAMERAS_MS);
  const refreshCameras = useCallback(
    (ids?: string[]) => {
      for (const id of ids ?? []) asked.current.delete(id);
      camerasLoad.reload();
    },
    [camerasLoad.reload],
  );

  const policiesLoad = useLoader(() => (screen ? nothing() : api.policies()), [api, screen]);
  const policies: Wire[] = policiesLoad.data ?? [];

  const cameraAnswers = camerasLoad.data;
  const cameras = useMemo(() => {
    if (!cameraAnswers) return [];
    const views = cameraAnswers.list.map((c) =>
      buildCameraView(
        c,
        cameraAnswers.health.get(c.id) ?? null,
        cameraAnswers.caps.get(c.id) ?? null,
        policies,
        screen ? (cameraAnswers.sub.get(c.id) ?? false) : undefined,
      ),
    );
    return sortCameras(views);
  }, [cameraAnswers, policies, screen]);
  const camera = useCallback((id: string | null | undefined) => (id ? cameras.find((c) => c.id === id) : undefined), [cameras]);

  // Events and alerts: kept here so an acknowledgement shows at once.
  const [lists, setLists] = useState<EventLists>({ events: [], alerts: [] });
  const eventsLoad = useLoader(
    async (): Promise<EventLists | null> => {
      if (screen) return null;
      const [events, alerts] = await Promise.all([
        backend.events(null, EVENT_COUNT),
        backend.events(null, EVENT_COUNT, null, null, { alerts: true }),
      ]);
      return { events, alerts };
    },
    [backend, screen],
    screen ? undefined : EVENTS_MS,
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
  );
  useEffect(() => {
    if (systemAlertsLoad.data) setSystemAlerts(systemAlertsLoad.data);
  }, [systemAlertsLoad.data]);
  const refreshSystemAlerts = systemAlertsLoad.reload;

  const [prefs, setPrefs] = useState<Record<string, unknown>>({});
  const prefsLoad = useLoader(() => api.prefs(), [api]);
  useEffect(() => {
    if (prefsLoad.data) setPrefs((local) => ({ ...prefsLoad.data, ...local }));
  }, [prefsLoad.data]);
  const setPref = useCallback(
    (key: string, value: unknown) => {
      setPrefs((p) => ({ ...p, [key]: value }));
      api.putPrefs({ [key]: value }).catch(() => {
        // The local value stays; the next visit reads what the recorder kept.
      });
    },
    [api],
  );

  const [siteName, setSiteName] = useState('');
  const settingsLoad = useLoader(() => (screen ? nothing() : api.settings()), [api, screen]);
  useEffect(() => {
    const name = settingsLoad.data?.site_name;
    if (settingsLoad.data) setSiteName(typeof name === 'string' ? name : '');
  }, [settingsLoad.data]);

  // The assistant's waiting count, for users who may manage the assistant.
  const mayManageAssistant = !screen && can('system.settings.write');
  const [assistantWaiting, setAssistantWaiting] = useState(0);
  const waitingLoad = useLoader(
    async () => {
      if (!mayManageAssistant) return 0;
      try {
        const waiting = (await api.aiInbox())?.waiting;
        return typeof waiting === 'number' ? waiting : 0;
      } catch (error) {
        if (isApiError(error) && error.kind === 'server') return 0;
        throw error;
      }
    },
    [api, mayManageAssistant],
    mayManageAssistant ? ASSISTANT_WAITING_MS : undefined,
  );
  useEffect(() => {
    if (waitingLoad.data !== undefined) setAssistantWaiting(waitingLoad.data);
  }, [waitingLoad.data]);
  const shownWaiting = mayManageAssistant ? assistantWaiting : 0;

  const acknowledge = useCallback(
    async (eventId: string) => {
      const mark = (e: ConsoleEvent) => (e.id === eventId ? acknowledged(e) : e);
      setLists((l) => ({ events: l.events.map(mark), alerts: l.alerts.map(mark) }));
      try {
        await api.acknowledge(eventId);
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

  // Where the console is: the hash is the truth, so a reload keeps the section.
  const [route, setRoute] = useState<Section>(() => {
    redirectMemoryRoute();
    return currentSection();
  });
  const [assistantAt, setAssistantAt] = useState<AssistantAt>(() => parseAssistantRoute());
  const [alertsOpen, setAlertsOpen] = useState(false);
  const [playTarget, setPlayTarget] = useState<PlayTarget | null>(null);
  const [liveFocus, setLiveFocus] = useState<string | null>(null);
  const playSeq = useRef(0);

  const sameAssistantPlace = (next: AssistantAt) => (now: AssistantAt) =>
    now.section === next.section && now.id === next.id ? now : next;

  useEffect(() => {
    const onHash = () => {
      redirectMemoryRoute();
      setRoute(currentSection());
      setAssistantAt(sameAssistantPlace(parseAssistantRoute()));
    };
    window.addEventListener('hashchange', onHash);
    return () => window.removeEventListener('hashchange', onHash);
  }, []);

  const go = useCallback((section: Section) => {
    if (currentSection() !== section) location.hash = `#/${section}`;
    setRoute(section);
    setAlertsOpen(false);
  }, []);

  const goAssistant = useCallback((section: AssistantSection, id: string | null = null, replace = false) => {
    const target: AssistantAt = { section, id: section === 'chat' ? id : null };
    const hash = assistantHash(target);
    if (location.hash !== hash) {
      if (replace) history.replaceState(history.state, '', hash);
      else location.hash = hash;
    }
    setAssistantAt(sameAssistantPlace(target));
    setRoute('assistant');
    setAlertsOpen(false);
  }, []);

  const openPlayback = useCallback(
    (cameraId: string, atMs: number) => {
      setPlayTarget({ cameraId, atMs, seq: ++playSeq.current });
      go('playback');
    },
    [go],
  );

  const openLive = useCallback(
    (cameraId: string) => {
      setLiveFocus(cameraId);
      go('live');
    },
    [go],
  );

  const value: ConsoleContextValue = {
    backend,
    api,
    session,
    can,
    cameras,
    camerasLoaded: cameraAnswers !== undefined,
    camera,
    policies,
    events: lists.events,
    alerts: lists.alerts,
    unread,
    prefs,
    setPref,
    siteName,
    setSiteName,
    refreshCameras,
    refreshPolicies: policiesLoad.reload,
    refreshEvents,
    acknowledge,
    acknowledgeAll,
    assistantWaiting: shownWaiting,
    refreshAssistantWaiting: waitingLoad.reload,
    route,
    go,
    assistantAt,
    goAssistant,
    playTarget,
    openPlayback,
    liveFocus,
    setLiveFocus,
    openLive,
    alertsOpen,
    setAlertsOpen,
    systemAlerts: systemAlerts.items,
    refreshSystemAlerts,
    acknowledgeSystemAlert,
    limited: me?.limited ?? false,
  };

  return <ConsoleContext.Provider value={value}>{children}</ConsoleContext.Provider>;
}
