// How the conversation list reads: day groups against local midnight, the
// inbox badge, and the title a chat shows before it has one of its own.
import type { AIConversationSummary } from '../core/api/ai';

const DAY_MS = 86_400_000;

/** The first `limit` code points of a text (never splits a surrogate pair). */
export function cutCodePoints(text: string, limit: number): string {
  return Array.from(text).slice(0, limit).join('');
}

/** An entry's time: its last message, else its creation; unreadable counts as 0. */
export function entryTime(entry: AIConversationSummary): number {
  const at = Date.parse(entry.last_message_at ?? entry.created_at ?? '');
  return Number.isFinite(at) ? at : 0;
}

export function conversationGroup(time: number, now: Date = new Date()): string {
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
  if (time >= midnight) return 'Today';
  if (time >= midnight - DAY_MS) return 'Yesterday';
  if (time >= midnight - 7 * DAY_MS) return 'Previous 7 days';
  if (time >= midnight - 30 * DAY_MS) return 'Previous 30 days';
  return new Date(time).toLocaleDateString(undefined, { month: 'long', year: 'numeric' });
}

export interface ChatRow {
  entry: AIConversationSummary;
  /** The heading to draw above this row, when its group starts here. */
  heading: string | null;
  today: boolean;
}

/** The chats in the recorder's order; a heading wherever the group changes. */
export function chatRows(list: readonly AIConversationSummary[], now: Date = new Date()): ChatRow[] {
  let last: string | null = null;
  return list
    .filter((entry) => entry.kind !== 'inbox')
    .map((entry) => {
      const group = conversationGroup(entryTime(entry), now);
      const heading = group !== last ? group : null;
      last = group;
      return { entry, heading, today: group === 'Today' };
    });
}

export const waitingBadge = (n: number): string => (n > 99 ? '99+' : String(n));
