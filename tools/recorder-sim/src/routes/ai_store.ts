// What the assistant keeps: its conversations (the chats and the one inbox
// of questions and approvals), the approvals and questions themselves, and
// the pictures kept with conversations. One store, shared by the chat's and
// the inbox's routes, emptied by a reset.

export type Obj = Record<string, unknown>;

export interface Conversation {
  id: string;
  kind: 'chat' | 'inbox';
  /** "idle", "running" while an answer is made, "closed" after one that ended it for good. */
  state: string;
  title: string;
  items: Obj[];
  created_at: string;
  last_message_at: string;
}

export const INBOX_ID = 'inbox';

export class AiStore {
  conversations = new Map<string, Conversation>();
  approvals = new Map<string, Obj>();
  questions = new Map<string, Obj>();
  /** Picture id → the conversation it is kept with and its JPEG. */
  pictures = new Map<string, { conversation: string; jpeg: Buffer }>();
  /** How often each working approval was read. */
  polls = new Map<string, number>();
  /** The activity log: auto investigations and smart-notification decisions. */
  incidents: Obj[] = [];
  decisions: Obj[] = [];
  private counters = new Map<string, number>();

  constructor() {
    const now = new Date().toISOString();
    this.conversations.set(INBOX_ID, { id: INBOX_ID, kind: 'inbox', state: 'idle', title: 'Assistant inbox', items: [], created_at: now, last_message_at: now });
  }

  /** "conv-1", "conv-2", ...: numbered per prefix. */
  nextId(prefix: string): string {
    const n = (this.counters.get(prefix) ?? 0) + 1;
    this.counters.set(prefix, n);
    return `${prefix}-${n}`;
  }

  inbox(): Conversation {
    return this.conversations.get(INBOX_ID)!;
  }

  chat(id: string, title: string): Conversation {
    const now = new Date().toISOString();
    const made: Conversation = { id, kind: 'chat', state: 'idle', title, items: [], created_at: now, last_message_at: now };
    this.conversations.set(id, made);
    return made;
  }

  /** Open questions and pending approvals: what waits for the user. */
  waiting(): number {
    const open = [...this.questions.values()].filter((q) => q.state === 'open').length;
    return open + [...this.approvals.values()].filter((a) => a.state === 'pending').length;
  }

  /** An approval asked for: kept, and shown in the inbox and in the conversation that asked (when one did). */
  ask(approval: Obj, conversation?: Conversation): void {
    this.approvals.set(String(approval.id), approval);
    const item = { kind: 'approval', at: approval.asked_at, approval };
    this.inbox().items.push(item);
    if (conversation && conversation.kind !== 'inbox') conversation.items.push(item);
  }

  question(question: Obj): void {
    this.questions.set(String(question.id), question);
    this.inbox().items.push({ kind: 'question', at: question.asked_at, question });
  }

  /** A conversation as the list gives it. */
  entry(c: Conversation): Obj {
    const { items: _items, ...rest } = c;
    return { ...rest, waiting: c.kind === 'inbox' ? this.waiting() : 0 };
  }

  /** The conversation taken under another id, as a recorder that starts one over; answers the new id. */
  move(from: string, to: string): string {
    const moved = this.conversations.get(from)!;
    this.conversations.delete(from);
    this.conversations.set(to, Object.assign(moved, { id: to }));
    for (const kept of this.pictures.values()) if (kept.conversation === from) kept.conversation = to;
    return to;
  }

  keepPicture(conversation: string, jpeg: Buffer): string {
    const id = this.nextId('pic');
    this.pictures.set(id, { conversation, jpeg });
    return id;
  }
}
