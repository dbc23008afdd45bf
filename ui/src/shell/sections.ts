// The shell's one table of sections (label, icon, keys, navigation group, the
// screen loaded when first shown and its route parser), and the keyboard
// shortcut list its help dialog shows. A new section is one row here.
import type { ComponentType } from 'preact';
import {
  Bot,
  FolderSearch,
  HardDrive,
  HeartPulse,
  History,
  Map as MapIcon,
  Puzzle,
  Search,
  Settings,
  Siren,
  Users,
  Video,
  Cctv,
} from 'lucide-preact';
import type { RecorderBackend } from '../core/backend';
import type { Section } from '../core/routes';
import type { Icon } from '../kit';
import * as alerts from '../alerts';
import * as assistant from '../assistant';
import * as devices from '../devices';
import * as extensions from '../extensions';
import * as health from '../health';
import * as investigations from '../investigations';
import * as live from '../live';
import * as map from '../map';
import * as playback from '../playback';
import * as search from '../search';
import * as settings from '../settings';
import * as storage from '../storage';
import * as users from '../users';

export interface SectionScreenProps {
  /** The section's label, which names the screen. */
  label: string;
  /** Runs the set-up wizard again; the settings screen offers it. */
  onRunSetup?: () => void;
}

/** A section's screen, fetched the first time the section is shown. */
export type LazyScreen = () => Promise<ComponentType<SectionScreenProps>>;

/** What a section may use to start its screen's first request as it is chosen. */
export interface SectionStart {
  backend: RecorderBackend;
  /** The console state's newest event, so an early answer can tell whether it is still current. */
  newestEventId: string | null;
}

export interface SectionEntry {
  id: Section;
  label: string;
  icon: Icon;
  /** The keys that open the section from anywhere; the first is the one its tooltip shows. */
  keys: string[];
  /** The navigation group; null for the alerts, which have their own button. */
  group: 0 | 1 | 2 | null;
  /** Has its own tab in the phone layout. */
  tab?: boolean;
  /** Needs every camera, so a limited account does not see it. */
  everyCamera?: boolean;
  loadScreen: LazyScreen;
  /** Asks what the screen shows first the moment the section is chosen, while its code is still on its way. */
  prepare?: (start: SectionStart) => void;
  /** What the section reads from the rest of the address. */
  parseRoute: (hash?: string) => unknown;
}

/** The one table of the console's sections, in navigation order. */
export const SECTIONS: readonly SectionEntry[] = [
  { id: 'live', label: 'Live', icon: Video, keys: ['1'], group: 0, tab: true, ...live },
  { id: 'playback', label: 'Playback', icon: History, keys: ['2'], group: 0, tab: true, ...playback },
  { id: 'search', label: 'Search', icon: Search, keys: ['3', '/'], group: 0, ...search },
  { id: 'map', label: 'Map', icon: MapIcon, keys: ['4'], group: 0, ...map },
  { id: 'assistant', label: 'Assistant', icon: Bot, keys: [], group: 0, tab: true, ...assistant },
  { id: 'investigations', label: 'Investigations', icon: FolderSearch, keys: [], group: 0, ...investigations },
  { id: 'alerts', label: 'Alerts', icon: Siren, keys: [], group: null, tab: true, ...alerts },
  { id: 'devices', label: 'Devices', icon: Cctv, keys: [], group: 1, ...devices },
  { id: 'storage', label: 'Storage and retention', icon: HardDrive, keys: [], group: 1, ...storage },
  { id: 'extensions', label: 'Extensions', icon: Puzzle, keys: [], group: 1, everyCamera: true, ...extensions },
  { id: 'users', label: 'Users', icon: Users, keys: [], group: 1, ...users },
  { id: 'health', label: 'System health', icon: HeartPulse, keys: [], group: 2, ...health },
  { id: 'settings', label: 'Settings', icon: Settings, keys: [], group: 2, ...settings },
];

const BY_ID = new Map(SECTIONS.map((entry) => [entry.id, entry]));

export function sectionEntry(id: Section): SectionEntry {
  const entry = BY_ID.get(id);
  if (!entry) throw new Error(`No section "${id}"`);
  return entry;
}

export function sectionLabel(id: Section): string {
  return sectionEntry(id).label;
}

/** The navigation items of a group, without those a limited account may not see. */
export function navItems(group: 0 | 1 | 2, limited: boolean): SectionEntry[] {
  return SECTIONS.filter((entry) => entry.group === group && !(limited && entry.everyCamera));
}

/** The section a key opens from anywhere, if any. */
export function sectionForKey(key: string): Section | undefined {
  return SECTIONS.find((entry) => entry.keys.includes(key))?.id;
}

/** A count as a badge shows it. */
export function countText(n: number): string {
  return n > 99 ? '99+' : String(n);
}

/** The two letters of the user's avatar. */
export function initials(username: string): string {
  return username.slice(0, 2).toUpperCase();
}

export const SHORTCUTS: { title: string; rows: [keys: string[], description: string][] }[] = [
  {
    title: 'Anywhere',
    rows: [
      [['1'], 'Live'],
      [['2'], 'Playback'],
      [['3'], 'Search'],
      [['4'], 'Map'],
      [['/'], 'Search'],
      [['S'], 'Open or close alerts'],
      [['C'], 'Show or hide the camera list'],
      [['?'], 'Show this list'],
    ],
  },
  {
    title: 'Live',
    rows: [
      [['Esc'], 'Leave the single-camera view or stop a tour'],
      [['←', '→'], 'Previous or next camera'],
      [['Scroll'], 'Zoom into a picture; drag to move, double-click to reset'],
    ],
  },
  {
    title: 'Playback',
    rows: [
      [['Space'], 'Play or pause'],
      [['←', '→'], 'Back or forward 10 seconds'],
      [['Shift', '←', '→'], 'Back or forward 1 minute'],
      [['J', 'L'], 'Slower or faster'],
      [['[', ']'], 'Previous or next event'],
      [['G'], 'Go to a date and time'],
      [['I', 'O'], 'Mark the start or end of a clip'],
      [['+', '−'], 'Zoom the timeline'],
    ],
  },
];
