// The shell's table of sections: labels, icons, keys and navigation groups,
// and the keyboard shortcut list its help dialog shows.
import {
  Bot,
  FolderSearch,
  HardDrive,
  HeartPulse,
  History,
  Map,
  Puzzle,
  Search,
  Settings,
  Siren,
  Users,
  Video,
  Cctv,
} from 'lucide-preact';
import type { Section } from '../core/state';
import type { Icon } from '../kit';

export const SECTION_LABELS: Record<Section, string> = {
  live: 'Live',
  playback: 'Playback',
  search: 'Search',
  map: 'Map',
  assistant: 'Assistant',
  investigations: 'Investigations',
  alerts: 'Alerts',
  devices: 'Devices',
  storage: 'Storage and retention',
  extensions: 'Extensions',
  users: 'Users',
  health: 'System health',
  settings: 'Settings',
};

export const SECTION_ICONS: Record<Section, Icon> = {
  live: Video,
  playback: History,
  search: Search,
  map: Map,
  assistant: Bot,
  investigations: FolderSearch,
  alerts: Siren,
  devices: Cctv,
  storage: HardDrive,
  extensions: Puzzle,
  users: Users,
  health: HeartPulse,
  settings: Settings,
};

export interface NavItem {
  section: Section;
  key: string | null;
  group: 0 | 1 | 2;
  /** Needs every camera, so a limited account does not see it. */
  everyCamera?: boolean;
}

/** The navigation in order; the alerts have their own button. */
export const NAV_ITEMS: NavItem[] = [
  { section: 'live', key: '1', group: 0 },
  { section: 'playback', key: '2', group: 0 },
  { section: 'search', key: '3', group: 0 },
  { section: 'map', key: '4', group: 0 },
  { section: 'assistant', key: null, group: 0 },
  { section: 'investigations', key: null, group: 0 },
  { section: 'devices', key: null, group: 1 },
  { section: 'storage', key: null, group: 1 },
  { section: 'extensions', key: null, group: 1, everyCamera: true },
  { section: 'users', key: null, group: 1 },
  { section: 'health', key: null, group: 2 },
  { section: 'settings', key: null, group: 2 },
];

export function navItems(group: 0 | 1 | 2, limited: boolean): NavItem[] {
  return NAV_ITEMS.filter((item) => item.group === group && !(limited && item.everyCamera));
}

/** Section keys handled by the shell; the rest belong to the screens. */
export const SECTION_KEYS: Record<string, Section> = { '1': 'live', '2': 'playback', '3': 'search', '/': 'search', '4': 'map' };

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
