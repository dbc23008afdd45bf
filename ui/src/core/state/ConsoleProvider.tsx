// The signed-in console's shared state: cameras, events and alerts, the
// user's permissions and preferences, the site name, the assistant's waiting
// count, and where the console is. Polled on fixed periods through the
// loader hook and nudged by the recorder's event stream.
//
// The state is handed down in five parts (access, cameras, events, account,
// navigation), each its own context with a value that changes only when
// its content does, so a screen that reads one part renders again only when
// that part changed. `useConsole` still answers the whole state.
import { createContext, type ComponentChildren } from 'preact';
import { useCallback, useContext, useEffect, useMemo, useState } from 'preact/hooks';
import type { RecorderBackend } from '../backend';
import { createConsoleApi, type ConsoleApi, type Me, type RecordingPolicy } from '../api';
import { isApiError } from '../errors';
import { useLoader } from '../loaders';
import type { ConsoleSession } from '../wasm';
import { useCameraList, type CameraList } from './cameras';
import { useEventLists, type EventLists } from './eventLists';
import { useNavigation, type Navigation } from './navigation';
import { usePreferences, type Preferences } from './prefs';

/** Re-asks who the user is while that keeps failing. */
export const ME_RETRY_MS = 15_000;
export const ASSISTANT_WAITING_MS = 20_000;

/** Who is signed in, what they may do, and the API to ask the recorder with. */
export interface ConsoleAccess {
  backend: RecorderBackend;
  api: ConsoleApi;
  session: ConsoleSession;
  can: (permission: string) => boolean;
  limited: boolean;
}

export interface ConsoleCameras extends CameraList {
  policies: RecordingPolicy[];
  refreshPolicies: () => void;
}

/** The user's preferences, the site's name and what the assistant waits on. */
export interface ConsoleAccount extends Preferences {
  siteName: string;
  setSiteName: (name: string) => void;
  assistantWaiting: number;
  refreshAssistantWaiting: () => void;
}

export interface ConsoleContextValue extends ConsoleAccess, ConsoleCameras, EventLists, ConsoleAccount, Navigation {}

const AccessContext = createContext<ConsoleAccess | null>(null);
const CamerasContext = createContext<ConsoleCameras | null>(null);
const EventsContext = createContext<EventLists | null>(null);
const AccountContext = createContext<ConsoleAccount | null>(null);
const NavigationContext = createContext<Navigation | null>(null);

function required<T>(value: T | null): T {
  if (!value) throw new Error('useConsole outside ConsoleProvider');
  return value;
}

export const useConsoleAccess = (): ConsoleAccess => required(useContext(AccessContext));
export const useConsoleCameras = (): ConsoleCameras => required(useContext(CamerasContext));
export const useConsoleEvents = (): EventLists => required(useContext(EventsContext));
export const useConsoleAccount = (): ConsoleAccount => required(useContext(AccountContext));
export const useConsoleNavigation = (): Navigation => required(useContext(NavigationContext));

export function useOptionalConsole(): ConsoleContextValue | null {
  const access = useContext(AccessContext);
  const cameras = useContext(CamerasContext);
  const events = useContext(EventsContext);
  const account = useContext(AccountContext);
  const navigation = useContext(NavigationContext);
  return useMemo(
    () => (access && cameras && events && account && navigation ? { ...access, ...cameras, ...events, ...account, ...navigation } : null),
    [access, cameras, events, account, navigation],
  );
}

/** The whole state; a screen that needs only a part reads it with that part's hook. */
export function useConsole(): ConsoleContextValue {
  return required(useOptionalConsole());
}

interface Permissions {
  permissions: string[];
  limited: boolean;
}

const nothing = () => Promise.resolve(null);
// One empty list, so the cameras built from the policies are not rebuilt on every render.
const NO_POLICIES: RecordingPolicy[] = [];

export interface ConsoleProviderProps {
  backend: RecorderBackend;
  session: ConsoleSession;
  /** The reduced mode of unattended display screens. */
  screen?: boolean;
  children?: ComponentChildren;
}

function permissionsOf(answer: Me): Permissions {
  return {
    permissions: Array.isArray(answer.permissions) ? answer.permissions : [],
    limited: answer.user?.camera_scope === 'listed',
  };
}

export function ConsoleProvider({ backend, session, screen = false, children }: ConsoleProviderProps) {
  const api = useMemo(() => createConsoleApi(backend), [backend]);

  // Who the user is: until the recorder says, an administrator may do everything.
  const [me, setMe] = useState<Permissions | null>(screen ? { permissions: [], limited: false } : null);
  const meLoad = useLoader(
    () => (screen || me ? nothing() : api.me()),
    [api, screen],
    screen || me ? undefined : ME_RETRY_MS,
  );
  useEffect(() => {
    const answer = meLoad.data;
    if (!answer || me) return;
    setMe(permissionsOf(answer));
  }, [meLoad.data]);
  const can = useCallback(
    (permission: string) => (me ? me.permissions.includes(permission) : session.is_admin),
    [me, session.is_admin],
  );
  const limited = me?.limited ?? false;

  const policiesLoad = useLoader(() => (screen ? nothing() : api.policies()), [api, screen]);
  const policies: RecordingPolicy[] = policiesLoad.data ?? NO_POLICIES;
  const cameraList = useCameraList(api, screen, policies);
  const eventLists = useEventLists(api, backend, screen);
  const navigation = useNavigation();

  const preferences = usePreferences(api);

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
    'last-arrival',
  );
  useEffect(() => {
    if (waitingLoad.data !== undefined) setAssistantWaiting(waitingLoad.data);
  }, [waitingLoad.data]);

  const access = useMemo(() => ({ backend, api, session, can, limited }), [backend, api, session, can, limited]);
  const refreshPolicies = policiesLoad.reload;
  const cameras = useMemo(() => ({ ...cameraList, policies, refreshPolicies }), [cameraList, policies, refreshPolicies]);
  const shownWaiting = mayManageAssistant ? assistantWaiting : 0;
  const refreshAssistantWaiting = waitingLoad.reload;
  const account = useMemo(
    () => ({ ...preferences, siteName, setSiteName, assistantWaiting: shownWaiting, refreshAssistantWaiting }),
    [preferences, siteName, shownWaiting, refreshAssistantWaiting],
  );

  return (
    <AccessContext.Provider value={access}>
      <CamerasContext.Provider value={cameras}>
        <EventsContext.Provider value={eventLists}>
          <AccountContext.Provider value={account}>
            <NavigationContext.Provider value={navigation}>{children}</NavigationContext.Provider>
          </AccountContext.Provider>
        </EventsContext.Provider>
      </CamerasContext.Provider>
    </AccessContext.Provider>
  );
}
