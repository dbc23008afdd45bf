// The assistant's own addresses: "#/assistant", "#/assistant/c/<conversation>",
// "#/assistant/memory" and "#/assistant/settings".
import { subRoute } from '../core/routes';

export type AssistantSection = 'chat' | 'memory' | 'settings';

export interface AssistantAt {
  section: AssistantSection;
  id: string | null;
}

const CHAT: AssistantAt = { section: 'chat', id: null };

export function parseAssistantRoute(hash: string = location.hash): AssistantAt {
  const [first, second] = subRoute('assistant', hash).path;
  if (first === 'memory' || first === 'settings') return { section: first, id: null };
  if (first === 'c' && second) {
    try {
      return { section: 'chat', id: decodeURIComponent(second) };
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
