// The signed-in console's shared state: cameras, events and alerts, the
// user's permissions and preferences, the site name, the assistant's waiting
// count, and where the console is. Polled on fixed periods through the
// loader hook and nudged by the recorder's event stream.
import { createContext, type ComponentChildren } from 'preact';
import { useCallback, useContext, useEffect, useMemo, useState } from 'preact/hooks';
import { useLoader } from '../../kit/loaders';
import type { RecorderBackend } from '../backend';
import { createConsoleApi, type ConsoleApi } from '../consoleApi';
import { isApiError } from '../errors';
import type { ConsoleSession } from '../wasm';
import type { Wire } from '../wire';
import { useCameraList, type CameraList } from './cameras';
import { useEventLists, type EventLists } from './eventLists';
import { useNavigation, type Navigation } from './navigation';

/** Re-asks who the user is while that keeps failing. */
export const ME_RETRY_MS = 15_000;
export const ASSISTANT_WAITING_MS = 20_000;

export interface ConsoleContextValue extends CameraList, EventLists, Navigation {
  backend: RecorderBackend;
  api: ConsoleApi;
  session: ConsoleSession;
  can: (permission: string) => boolean;
  policies: Wire[];
  prefs: Record<string, unknown>;
  setPref: (key: string, value: unknown) => void;
  siteName: string;
  setSiteName: (name: string) => void;
  refreshPolicies: () => void;
  assistantWaiting: number;
  refreshAssistantWaiting: () => void;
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

interface Me {
  permissions: string[];
  limited: boolean;
}

const nothing = () => Promise.resolve(null);
// One empty list, so the cameras built from the policies are not rebuilt on every render.
const NO_POLICIES: Wire[] = [];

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

  const policiesLoad = useLoader(() => (screen ? nothing() : api.policies()), [api, screen]);
  const policies: Wire[] = policiesLoad.data ?? NO_POLICIES;
  const cameraList = useCameraList(api, screen, policies);
  const eventLists = useEventLists(api, backend, screen);
  const navigation = useNavigation();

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
        // The recorder refused: nothing waits. Not reached: the last count stays.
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

  const value: ConsoleContextValue = {
    backend,
    api,
    session,
    can,
    ...cameraList,
    policies,
    ...eventLists,
    prefs,
    setPref,
    siteName,
    setSiteName,
    refreshPolicies: policiesLoad.reload,
    assistantWaiting: mayManageAssistant ? assistantWaiting : 0,
    refreshAssistantWaiting: waitingLoad.reload,
    ...navigation,
    limited: me?.limited ?? false,
  };

  return <ConsoleContext.Provider value={value}>{children}</ConsoleContext.Provider>;
}
