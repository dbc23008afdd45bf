// The console's sections and the hash routes that name them. The hash is
// "#/<section>", optionally followed by "/" or "?" and more that the section
// reads itself.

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
function hashPath(hash: string): string {
  return hash.replace(/^#\/?/, '');
}

/** The section the hash names, or "live". */
export function currentSection(hash: string = location.hash): Section {
  const first = hashPath(hash).split(/[/?]/, 1)[0];
  return isSection(first) ? first : 'live';
}

const MEMORY_ROUTE = /^#\/memory(?:[/?]|$)/;

/** "#/memory" is the old address of the assistant's Memory: replaced in place, without a history entry. */
export function redirectMemoryRoute(): void {
  if (MEMORY_ROUTE.test(location.hash)) history.replaceState(history.state, '', '#/assistant/memory');
}

export type AssistantSection = 'chat' | 'memory' | 'settings';

export interface AssistantAt {
  section: AssistantSection;
  id: string | null;
}

const CHAT: AssistantAt = { section: 'chat', id: null };

export function parseAssistantRoute(hash: string = location.hash): AssistantAt {
  const parts = hashPath(hash).split('?', 1)[0].split('/');
  if (parts[0] !== 'assistant') return CHAT;
  if (parts[1] === 'memory' || parts[1] === 'settings') return { section: parts[1], id: null };
  if (parts[1] === 'c' && parts[2]) {
    try {
      return { section: 'chat', id: decodeURIComponent(parts[2]) };
    } catch {
      return CHAT;
    }
  }
  return CHAT;
}

export function assistantHash({ section, id }: AssistantAt): string {
  if (section === 'memory' || section === 'settings') return `#/assistant/${section}`;
  if (section === 'chat' && id) return `#/assistant/c/${encodeURIComponent(id)}`;
  return '#/assistant';
}
