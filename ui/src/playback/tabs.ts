// The playback screen's tabs: what each holds, how they are kept between
// visits, and what the tab strip's actions do to the list.

export interface PlaybackTab {
  id: string;
  /** The user's name; null shows a made-up title. */
  name: string | null;
  cameras: string[];
  /** The last position; null is live. */
  atMs: number | null;
  driverId: string | null;
}

export interface TabList {
  active: string;
  tabs: PlaybackTab[];
}

export const TABS_KEY = 'torvena.playback.tabs';
/** The single layout kept before there were tabs: read, never written. */
export const OLD_LAYOUT_KEY = 'torvena.playback.layout';
export const TAB_NAME_MAX = 60;

type Storage = Pick<globalThis.Storage, 'getItem' | 'setItem'>;

const textOrNull = (x: unknown): string | null => (typeof x === 'string' ? x : null);
const texts = (x: unknown): string[] => (Array.isArray(x) ? x.filter((c): c is string => typeof c === 'string') : []);

export function newTabId(now = Date.now(), random = Math.random): string {
  let tail = '';
  for (let i = 0; i < 6; i++) tail += Math.floor(random() * 36).toString(36);
  return now.toString(36) + tail;
}

export function emptyTab(cameras: string[] = [], atMs: number | null = null): PlaybackTab {
  return { id: newTabId(), name: null, cameras, atMs, driverId: null };
}

function parseJson(raw: string | null): unknown {
  if (raw == null) return undefined;
  try {
    return JSON.parse(raw);
  } catch {
    return undefined;
  }
}

function readKey(storage: Storage, key: string): unknown {
  try {
    return parseJson(storage.getItem(key));
  } catch {
    return undefined;
  }
}

/** Keeps what can be trusted of a stored list; null when no tab is usable. */
export function cleanTabs(stored: unknown): TabList | null {
  if (!stored || typeof stored !== 'object') return null;
  const { active, tabs } = stored as { active?: unknown; tabs?: unknown };
  if (!Array.isArray(tabs)) return null;
  const kept: PlaybackTab[] = [];
  for (const raw of tabs) {
    if (!raw || typeof raw !== 'object' || typeof (raw as { id?: unknown }).id !== 'string') continue;
    const t = raw as Record<string, unknown>;
    kept.push({
      id: t.id as string,
      name: textOrNull(t.name),
      cameras: texts(t.cameras),
      atMs: typeof t.atMs === 'number' && Number.isFinite(t.atMs) ? t.atMs : null,
      driverId: textOrNull(t.driverId),
    });
  }
  if (kept.length === 0) return null;
  return { active: kept.some((t) => t.id === active) ? (active as string) : kept[0].id, tabs: kept };
}

export function readTabs(storage: Storage): TabList {
  const kept = cleanTabs(readKey(storage, TABS_KEY));
  if (kept) return kept;
  const tab = emptyTab(texts(readKey(storage, OLD_LAYOUT_KEY)));
  return { active: tab.id, tabs: [tab] };
}

export function writeTabs(storage: Storage, list: TabList): void {
  try {
    storage.setItem(TABS_KEY, JSON.stringify(list));
  } catch {
    // A full or refused store only loses the tabs for the next visit.
  }
}

export function tabTitle(tab: PlaybackTab, cameraName: (id: string) => string | null): string {
  if (tab.name) return tab.name;
  const names = tab.cameras.map(cameraName).filter((n): n is string => n !== null);
  if (names.length > 1) return `${names.length} cameras`;
  if (names.length === 1) return names[0];
  return 'New tab';
}

export const activeTab = (list: TabList): PlaybackTab => list.tabs.find((t) => t.id === list.active) ?? list.tabs[0];

export function updateActive(list: TabList, change: (tab: PlaybackTab) => PlaybackTab): TabList {
  return { ...list, tabs: list.tabs.map((t) => (t.id === list.active ? change(t) : t)) };
}

/** Stores the stage's position into the active tab, before anything moves away from it. */
export const keepPosition = (list: TabList, atMs: number | null): TabList => updateActive(list, (t) => ({ ...t, atMs }));

export function closeTab(list: TabList, id: string): TabList {
  const at = list.tabs.findIndex((t) => t.id === id);
  if (at < 0 || list.tabs.length <= 1) return list;
  const tabs = list.tabs.filter((t) => t.id !== id);
  const active = list.active === id ? tabs[Math.min(at, tabs.length - 1)].id : list.active;
  return { active, tabs };
}

export function addTab(list: TabList, tab: PlaybackTab): TabList {
  return { active: tab.id, tabs: [...list.tabs, tab] };
}

/** On a phone an opened camera takes the place of the tab on screen. */
export function replaceActive(list: TabList, tab: PlaybackTab): TabList {
  return { active: tab.id, tabs: list.tabs.map((t) => (t.id === list.active ? tab : t)) };
}

export function renameTab(list: TabList, id: string, text: string): TabList {
  const name = text.trim().slice(0, TAB_NAME_MAX) || null;
  return { ...list, tabs: list.tabs.map((t) => (t.id === id ? { ...t, name } : t)) };
}

export function toggleCamera(list: TabList, cameraId: string): TabList {
  return updateActive(list, (t) => ({
    ...t,
    cameras: t.cameras.includes(cameraId) ? t.cameras.filter((c) => c !== cameraId) : [...t.cameras, cameraId],
  }));
}

/** The cameras a tab shows: those still on the recorder; a phone shows one. */
export function shownCameras(tab: PlaybackTab, existing: readonly string[], phone: boolean): string[] {
  const shown = tab.cameras.filter((id) => existing.includes(id));
  if (!phone) return shown;
  const one = shown[0] ?? existing[0];
  return one ? [one] : [];
}

/** The driver and whether the user chose it (a lone camera drives without being chosen). */
export function driverOf(tab: PlaybackTab, shown: readonly string[]): { id: string | null; chosen: boolean } {
  if (shown.length === 1) return { id: shown[0], chosen: false };
  if (tab.driverId && shown.includes(tab.driverId)) return { id: tab.driverId, chosen: true };
  return { id: null, chosen: false };
}
