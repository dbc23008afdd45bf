// The page's address: which application the hash starts (the wall screen, a
// shared clip or the console), and which of the console's sections it names.
// The hash is "#/<section>", optionally followed by "/" or "?" and more that
// the section reads itself with its own route parser.

const KIOSK_HASH = /^#\/?kiosk(?:[/?]|$)/;
const SHARED_CLIP_HASH = /^#\/?shared\/([A-Za-z0-9_-]{43})$/;

export type StartChoice = { app: 'kiosk' } | { app: 'shared'; token: string } | { app: 'console' };

export function isKioskHash(hash: string): boolean {
  return KIOSK_HASH.test(hash);
}

export function startChoice(hash: string): StartChoice {
  if (isKioskHash(hash)) return { app: 'kiosk' };
  const shared = SHARED_CLIP_HASH.exec(hash);
  if (shared) return { app: 'shared', token: shared[1] };
  return { app: 'console' };
}

/** The thirteen sections, in the order the console lists them. */
export const consoleSections = [
  'live',
  'playback',
  'search',
  'map',
  'assistant',
  'investigations',
  'alerts',
  'devices',
  'storage',
  'extensions',
  'users',
  'health',
  'settings',
] as const;

export type Section = (typeof consoleSections)[number];

export function isSection(x: string): x is Section {
  return (consoleSections as readonly string[]).includes(x);
}

/** The hash without "#/" (or "#"). */
export function hashPath(hash: string): string {
  return hash.replace(/^#\/?/, '');
}

/** The section the hash names, or "live". */
export function currentSection(hash: string = location.hash): Section {
  const first = hashPath(hash).split(/[/?]/, 1)[0];
  return isSection(first) ? first : 'live';
}

/** What a section reads from the rest of its address: the path parts after its name, and the query. */
export interface SubRoute {
  path: string[];
  query: URLSearchParams;
}

/** The sub-route of `section` in the hash; empty when the hash names another section. */
export function subRoute(section: Section, hash: string = location.hash): SubRoute {
  const rest = hashPath(hash);
  const mark = rest.indexOf('?');
  const parts = (mark < 0 ? rest : rest.slice(0, mark)).split('/');
  const query = new URLSearchParams(mark < 0 ? '' : rest.slice(mark + 1));
  if (parts[0] !== section) return { path: [], query: new URLSearchParams() };
  return { path: parts.slice(1).filter(Boolean), query };
}

const MEMORY_ROUTE = /^#\/memory(?:[/?]|$)/;

/** "#/memory" is the old address of the assistant's Memory: replaced in place, without a history entry. */
export function redirectMemoryRoute(): void {
  if (MEMORY_ROUTE.test(location.hash)) history.replaceState(history.state, '', '#/assistant/memory');
}
