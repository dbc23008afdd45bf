// The page-wide chat engine: every thread opened since the page loaded, the
// one running answer per thread, and the wording of every failure. It lives
// outside any screen so an answer keeps streaming while the user is elsewhere.
// The state is replaced whole on every change; a run checks before each change
// that it is still its thread's run, so a dropped run changes nothing.
import type { ConsoleApi } from '../api';
import type { AIConversation, AssistantApproval, AssistantQuestion, ConversationItem } from '../api/ai';
import { errorMessage, errorStatus } from '../errors';
import { isObject } from '../api/request';
import type { ChatItem, ChatMessage, ChatState, ChatThread, MessagePart, ToolCall } from './chatTypes';
import { NEW } from './chatTypes';

export type ChatApi = Pick<ConsoleApi, 'aiChat' | 'aiConversation' | 'stopAIConversation'>;

export interface ChatPictureInput {
  /** The picture as sent, shown in the thread. */
  src: string;
  /** Its JPEG bytes in base64, sent to the recorder. */
  base64: string;
}

export interface ChatInput {
  text: string;
  pictures?: ChatPictureInput[];
  questionId?: string;
  answeredBy?: string;
}

export type StreamEvent = { type?: unknown; [field: string]: unknown };

export interface ChatStoreState extends ChatState {
  /** Raised each time a fresh chat becomes a stored conversation, so the next one gets a fresh composer. */
  composer: number;
  /** Conversations deleted in this page: never read or selected again. */
  deleted: readonly string[];
}

export const RETRY_409_MS = 750;

export const TEXTS = {
  couldNotAnswer: 'The assistant could not answer.',
  stopped: 'Stopped.',
  stoppedContinue: 'Stopped. Send a message to continue.',
  stoppedNew: 'Stopped. Your next message starts a new conversation.',
  stillStopping: 'The recorder is still stopping the last answer. Send your message again in a moment.',
  lost: 'The connection was lost. The assistant may still be answering.',
  goneKept: 'This conversation is no longer on the recorder. Start a new chat to go on.',
  ended: 'This conversation has ended on the recorder. Send your message again to start a new one.',
  nextNew: ' Your next message starts a new conversation.',
};

export function endsConversation(ended: unknown, resumable: unknown): boolean {
  return (ended === 'refused' || ended === 'steps') && resumable !== true;
}

const str = (x: unknown): string => (typeof x === 'string' ? x : '');

function toolOf(x: unknown): ToolCall | null {
  if (!isObject(x) || x.id == null) return null;
  return { ...(x as object), id: String(x.id), name: str(x.name) } as ToolCall;
}

/** One assistant message changed by one stream event; any other event leaves it as it is. */
export function applyToMessage(message: ChatMessage, event: StreamEvent): ChatMessage {
  const parts = message.parts;
  switch (event.type) {
    case 'text': {
      const text = str(event.text);
      if (!text) return message;
      const last = parts[parts.length - 1];
      if (last?.kind === 'text') return { ...message, parts: [...parts.slice(0, -1), { kind: 'text', text: last.text + text }] };
      return { ...message, parts: [...parts, { kind: 'text', text }] };
    }
    case 'tool': {
      const tool = toolOf(event.tool);
      if (!tool) return message;
      const at = parts.findIndex((p) => p.kind === 'tool' && p.tool.id === tool.id);
      const part: MessagePart = { kind: 'tool', tool };
      return { ...message, parts: at < 0 ? [...parts, part] : parts.map((p, i) => (i === at ? part : p)) };
    }
    case 'compacted': {
      const text = str(event.message);
      return text ? { ...message, parts: [...parts, { kind: 'note', text }] } : message;
    }
    case 'done': {
      const next: ChatMessage = { ...message, ended: str(event.ended) || undefined };
      if (event.resumable === true) next.resumable = true;
      if (str(event.message)) next.note = str(event.message);
      return next;
    }
    case 'error':
      return { ...message, error: str(event.message) || TEXTS.couldNotAnswer };
    default:
      return message;
  }
}

/** A stored item in the thread's shape; other kinds are dropped. */
export function convertItem(item: ConversationItem, index: number): ChatItem | null {
  if (item.question) return { kind: 'question', key: `q:${item.question.id}`, question: item.question };
  if (item.approval) return { kind: 'approval', key: `a:${item.approval.id}`, approval: item.approval };
  const m = item.message;
  if (!isObject(m)) return null;
  const key = `m:${m.turn ?? index}:${m.role}:${item.at ?? index}`;
  if (m.role === 'user') {
    const message: ChatMessage = { role: 'user', text: str(m.text), parts: [] };
    message.pictures = (Array.isArray(m.pictures) ? m.pictures : []).map((id) => ({ id: String(id) }));
    if (m.question_id) message.questionId = String(m.question_id);
    return { kind: 'message', key, message };
  }
  if (m.role !== 'assistant') return null;
  const parts: MessagePart[] = [];
  for (const part of Array.isArray(m.parts) ? m.parts : []) {
    if (!isObject(part)) continue;
    const tool = toolOf(part.tool);
    if (tool) parts.push({ kind: 'tool', tool });
    else if (str(part.note)) parts.push({ kind: 'note', text: str(part.note) });
    else if (str(part.text)) parts.push({ kind: 'text', text: str(part.text) });
  }
  const message: ChatMessage = { role: 'assistant', parts };
  if (str(m.ended)) message.ended = str(m.ended);
  if (m.cut === true) message.cut = true;
  if (str(m.error)) message.error = str(m.error);
  return { kind: 'message', key, message };
}

/** The thread under `key`, or a fresh one with the defaults. */
export function threadOf(store: ChatStoreState, key: string): ChatThread {
  return (
    store.threads[key] ?? {
      key,
      sessionId: key === NEW ? null : key,
      kind: 'chat',
      items: [],
      busy: false,
      answeringElsewhere: false,
      read: store.deleted.includes(key) ? 'gone' : 'no',
      readError: null,
      undelivered: false,
      ui: key === NEW ? `new${store.composer}` : key,
    }
  );
}

function lastMessageAt(items: ChatItem[]): number {
  for (let i = items.length - 1; i >= 0; i--) if (items[i].kind === 'message') return i;
  return -1;
}

interface ChatRun {
  key: string;
  abort: AbortController;
  resumable: boolean;
  heard: boolean;
}

/** Resolves after `ms`, or at once when the signal aborts. */
function pause(ms: number, signal: AbortSignal): Promise<void> {
  return new Promise((resolve) => {
    if (signal.aborted) return resolve();
    const done = () => {
      clearTimeout(timer);
      signal.removeEventListener('abort', done);
      resolve();
    };
    const timer = setTimeout(done, ms);
    signal.addEventListener('abort', done);
  });
}

export function createChatStore() {
  let state: ChatStoreState = { threads: {}, current: NEW, off: null, turns: 0, composer: 0, deleted: [] };
  const listeners = new Set<() => void>();
  const runs = new Map<string, ChatRun>();
  const reading = new Set<string>();
  const stopping = new Set<string>();
  let kept = false;
  let localKeys = 0;

  const set = (next: Partial<ChatStoreState>) => {
    state = { ...state, ...next };
    for (const listener of listeners) listener();
  };
  const thread = (key: string) => threadOf(state, key);
  const change = (key: string, next: (t: ChatThread) => Partial<ChatThread>, also: Partial<ChatStoreState> = {}) => {
    const t = thread(key);
    set({ ...also, threads: { ...state.threads, [key]: { ...t, ...next(t) } } });
  };
  const withoutThread = (key: string) => {
    const { [key]: _gone, ...rest } = state.threads;
    return rest;
  };
  const isCurrent = (run: ChatRun) => runs.get(run.key) === run;
  const localKey = () => `l${++localKeys}`;

  /** Changes the thread's answer: its last message when that is the assistant's. */
  const changeAnswer = (key: string, update: (m: ChatMessage) => ChatMessage, also: Partial<ChatThread> = {}) =>
    change(key, (t) => {
      const at = lastMessageAt(t.items);
      const item = t.items[at];
      if (item?.kind !== 'message' || item.message.role !== 'assistant') return also;
      const message = update(item.message);
      return { ...also, items: message === item.message ? t.items : t.items.map((x, i) => (i === at ? { ...item, message } : x)) };
    });

  function rekey(run: ChatRun, id: string) {
    const old = run.key;
    const t = thread(old);
    runs.delete(old);
    run.key = id;
    runs.set(id, run);
    if (stopping.delete(old)) stopping.add(id);
    const threads = withoutThread(old);
    // The thread keeps its composer; the next fresh chat gets a new one.
    threads[id] = { ...t, key: id, sessionId: id, read: 'done' };
    set({ threads, composer: state.composer + 1, current: state.current === old ? id : state.current });
  }

  function applyStreamEvent(run: ChatRun, event: unknown) {
    if (!isCurrent(run) || !isObject(event)) return;
    run.heard = true;
    const e = event as StreamEvent;
    switch (e.type) {
      case 'session': {
        run.resumable = e.resumable === true;
        const id = str(e.session_id);
        if (!id) return;
        if (kept && id !== run.key) rekey(run, id);
        else change(run.key, () => ({ sessionId: id }));
        return;
      }
      case 'approval': {
        const approval = e.approval as AssistantApproval | undefined;
        if (!isObject(approval) || approval.id == null) return;
        change(run.key, (t) =>
          t.items.some((i) => i.kind === 'approval' && i.approval.id === approval.id)
            ? {}
            : { items: [...t.items, { kind: 'approval', key: `a:${approval.id}`, approval }] },
        );
        return;
      }
      case 'error':
        return changeAnswer(run.key, (m) => applyToMessage(m, e), e.resumable !== true && !kept ? { sessionId: null } : {});
      case 'done':
        return changeAnswer(run.key, (m) => applyToMessage(m, e), endsConversation(e.ended, e.resumable) && !kept ? { sessionId: null } : {});
      default:
        return changeAnswer(run.key, (m) => applyToMessage(m, e));
    }
  }

  async function sendChat(api: ChatApi, key: string, input: 'retry' | ChatInput): Promise<void> {
    const before = thread(key);
    if (before.busy) return;
    const run: ChatRun = { key, abort: new AbortController(), resumable: false, heard: false };
    runs.set(key, run);
    const sessionId = before.sessionId;
    const allowed = stopping.has(key) && sessionId !== null ? 4 : 1;
    stopping.delete(key);
    const hadMessage = before.items.some((i) => i.kind === 'message');
    const retry = input === 'retry';
    const placeholder: ChatItem = { kind: 'message', key: localKey(), message: { role: 'assistant', parts: [] } };

    // A retry takes the earlier answer out; it goes back if the retry fails before a word arrives.
    let earlier: { item: ChatItem; index: number } | null = null;
    let items = before.items;
    if (retry) {
      const at = lastMessageAt(items);
      const item = items[at];
      if (item?.kind === 'message' && item.message.role === 'assistant') {
        earlier = { item, index: at };
        items = items.filter((_, i) => i !== at);
      }
      items = [...items, placeholder];
    } else {
      const user: ChatItem = {
        kind: 'message',
        key: localKey(),
        message: { role: 'user', text: input.text, pictures: (input.pictures ?? []).map((p) => ({ src: p.src })), questionId: input.questionId, parts: [] },
      };
      if (input.questionId) {
        items = items.map((i) =>
          i.kind === 'question' && i.question.id === input.questionId
            ? { ...i, question: { ...i.question, state: 'answered', answer: input.text, answered_by: input.answeredBy } }
            : i,
        );
      }
      items = [...items, user, placeholder];
    }
    change(key, () => ({ items, busy: true }), state.off !== null ? { off: null } : {});

    const body: Record<string, unknown> = {};
    if (sessionId !== null) body.session_id = sessionId;
    if (retry) body.retry = true;
    else {
      body.message = input.text;
      if (input.pictures?.length) body.images = input.pictures.map((p) => p.base64);
      if (input.questionId) body.question_id = input.questionId;
    }

    /** Puts a failure text on the answer; a retry puts the earlier answer back with it. */
    const tell = (text: string, restore: boolean, also: Partial<ChatThread> = {}) => {
      if (!restore || !earlier) return changeAnswer(run.key, (m) => ({ ...m, error: text }), also);
      const back = { ...earlier.item, message: { ...(earlier.item as { message: ChatMessage }).message, error: text } } as ChatItem;
      change(run.key, (t) => {
        const rest = t.items.filter((i) => i.key !== placeholder.key);
        const at = Math.min(earlier!.index, rest.length);
        return { ...also, items: [...rest.slice(0, at), back, ...rest.slice(at)] };
      });
    };

    let retriesLeft = allowed - 1;
    let elsewhere = false;
    let readAgain = false;
    for (;;) {
      try {
        await api.aiChat(body, (event) => applyStreamEvent(run, event), run.abort.signal);
        break;
      } catch (error) {
        if (!isCurrent(run)) return;
        const aborted = run.abort.signal.aborted;
        const status = errorStatus(error);
        if (status === 409 && allowed > 1 && !aborted) {
          // The recorder may still be stopping the earlier answer: ask again a few times.
          if (retriesLeft > 0) {
            retriesLeft -= 1;
            await pause(RETRY_409_MS, run.abort.signal);
            if (!isCurrent(run)) return;
            if (!run.abort.signal.aborted) continue;
          }
          stopping.add(run.key);
          tell(run.abort.signal.aborted ? TEXTS.stoppedContinue : TEXTS.stillStopping, retry && !run.heard);
          break;
        }
        const sid = thread(run.key).sessionId;
        const resumable = run.resumable || kept;
        if (retry && !run.heard) {
          if (aborted || status === 0) {
            stopping.add(run.key);
            readAgain = true;
          }
          tell(aborted ? TEXTS.stoppedContinue : status === 404 ? TEXTS.goneKept : errorMessage(error), true);
        } else if (aborted && resumable && sid !== null) {
          stopping.add(run.key);
          tell(TEXTS.stoppedContinue, false);
        } else if (aborted) {
          tell(sid !== null ? TEXTS.stoppedNew : TEXTS.stopped, false, { sessionId: null });
        } else if (status === 409 && !hadMessage && sessionId === null) {
          // The first message of a fresh chat refused: the assistant is switched off.
          runs.delete(run.key);
          set({ threads: withoutThread(run.key), off: errorMessage(error) });
          return;
        } else if (status === 404) {
          if (kept) tell(TEXTS.goneKept, false);
          else tell(TEXTS.ended, false, { sessionId: null });
        } else if (status === 0 && resumable && sid !== null) {
          stopping.add(run.key);
          // Only a kept conversation can be read back to see the answer end;
          // elsewhere "answering" would never clear.
          elsewhere = kept;
          tell(TEXTS.lost, false);
        } else if (status === 0 && sid !== null) {
          tell(errorMessage(error).replace(/\.*$/, '.') + TEXTS.nextNew, false, { sessionId: null });
        } else {
          tell(errorMessage(error), false);
        }
        break;
      }
    }

    if (!isCurrent(run)) return;
    runs.delete(run.key);
    change(
      run.key,
      (t) => ({ busy: false, undelivered: retry ? t.undelivered : !run.heard, answeringElsewhere: elsewhere || t.answeringElsewhere }),
      { turns: state.turns + 1 },
    );
    if (thread(run.key).kind === 'inbox' || (readAgain && kept)) await readConversation(api, run.key);
  }

  async function readConversation(api: ChatApi, key: string): Promise<void> {
    if (key === NEW || state.deleted.includes(key) || reading.has(key) || thread(key).busy) return;
    reading.add(key);
    if (thread(key).read === 'no') change(key, () => ({ read: 'reading' }));
    try {
      const answer: AIConversation = await api.aiConversation(key);
      if (thread(key).busy || state.deleted.includes(key)) return;
      change(key, () => ({
        kind: answer.kind === 'inbox' ? 'inbox' : 'chat',
        sessionId: answer.id ?? key,
        items: answer.items.flatMap((item, i) => convertItem(item, i) ?? []),
        answeringElsewhere: answer.state === 'running',
        read: 'done',
        readError: null,
        undelivered: false,
      }));
    } catch (error) {
      if (thread(key).busy || state.deleted.includes(key)) return;
      if (errorStatus(error) === 404) change(key, () => ({ read: 'gone', readError: error, answeringElsewhere: false }));
      else if (thread(key).read === 'done') change(key, () => ({ answeringElsewhere: false }));
      else change(key, () => ({ read: 'failed', readError: error, answeringElsewhere: false }));
    } finally {
      reading.delete(key);
    }
  }

  function stopChat(api: ChatApi, key: string) {
    const run = runs.get(key);
    if (!run) return;
    const sid = thread(key).sessionId;
    if (sid !== null) api.stopAIConversation(sid).catch(() => undefined);
    run.abort.abort();
  }

  function dropRun(key: string) {
    runs.get(key)?.abort.abort();
    runs.delete(key);
    stopping.delete(key);
  }

  function newChat() {
    dropRun(NEW);
    set({ threads: withoutThread(NEW), current: NEW, off: null });
  }

  function selectThread(id: string) {
    if (!state.deleted.includes(id)) set({ current: id });
  }

  function forgetConversation(id: string) {
    dropRun(id);
    set({
      deleted: state.deleted.includes(id) ? state.deleted : [...state.deleted, id],
      threads: withoutThread(id),
      current: state.current === id ? NEW : state.current,
    });
  }

  /** Puts a newer copy of a question or approval everywhere it shows; a new state counts as a turn. */
  function updateItem(kind: 'question' | 'approval', value: AssistantQuestion | AssistantApproval) {
    const held = (i: ChatItem): AssistantQuestion | AssistantApproval | null =>
      i.kind === 'question' ? i.question : i.kind === 'approval' ? i.approval : null;
    const same = (i: ChatItem) => i.kind === kind && held(i)?.id === value.id;
    const stored = Object.values(state.threads)
      .flatMap((t) => t.items)
      .find(same);
    const storedState = stored ? held(stored)?.state : undefined;
    const threads: Record<string, ChatThread> = {};
    for (const [key, t] of Object.entries(state.threads)) {
      threads[key] = t.items.some(same) ? { ...t, items: t.items.map((i) => (same(i) ? ({ ...i, [kind]: value } as ChatItem) : i)) } : t;
    }
    set({ threads, turns: !stored || storedState !== value.state ? state.turns + 1 : state.turns });
  }

  return {
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    snapshot: (): ChatStoreState => state,
    setKept(flag: boolean) {
      kept = flag;
    },
    sendChat,
    stopChat,
    newChat,
    selectThread,
    clearOff: () => state.off !== null && set({ off: null }),
    forgetConversation,
    readConversation,
    updateQuestion: (question: AssistantQuestion) => updateItem('question', question),
    updateApproval: (approval: AssistantApproval) => updateItem('approval', approval),
  };
}

export type ChatStore = ReturnType<typeof createChatStore>;

/** The one store of the page. */
export const chatStore: ChatStore = createChatStore();
