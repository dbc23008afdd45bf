// Each investigation's conversation with the assistant, kept for the page's
// life: its history, the one answer that may run, refusals, and the folder
// watchers told when the assistant may have changed the folder. Events and
// failures of an answer that is no longer the running one change nothing.
import { applyToMessage, TEXTS, type StreamEvent } from '../core/chat/chatStore';
import type { ChatMessage, MessagePart } from '../core/chat/chatTypes';
import type { CaseMessage, ConsoleApi } from '../core/api';
import { errorMessage, errorStatus } from '../core/errors';

export type CaseChatApi = Pick<ConsoleApi, 'caseMessages' | 'caseChat' | 'stopAIConversation'>;

export interface CaseConversation {
  messages: ChatMessage[];
  busy: boolean;
  refused: string | null;
  loaded: boolean;
  loadError: unknown;
}

interface CaseRun {
  abort: AbortController;
  conversationId: string | null;
  resumable: boolean;
}

const EMPTY: CaseConversation = { messages: [], busy: false, refused: null, loaded: false, loadError: null };

const isObj = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null;
const str = (x: unknown): string => (typeof x === 'string' ? x : '');

/** A stored message in the conversation's shape; null for roles it does not show. */
export function historyMessage(m: CaseMessage): ChatMessage | null {
  const parts = Array.isArray(m.parts) ? m.parts : [];
  if (m.role === 'user') return { role: 'user', text: parts.map((p) => str(p?.text)).join(''), parts: [] };
  if (m.role !== 'assistant') return null;
  const mapped: MessagePart[] = [];
  for (const p of parts) {
    if (!isObj(p)) continue;
    if (isObj(p.tool)) mapped.push({ kind: 'tool', tool: { ...p.tool, id: String(p.tool.id ?? ''), name: str(p.tool.name) } });
    else if (typeof p.note === 'string') mapped.push({ kind: 'note', text: p.note });
    else if (typeof p.text === 'string') mapped.push({ kind: 'text', text: p.text });
  }
  const message: ChatMessage = { role: 'assistant', parts: mapped };
  if (str(m.ended)) message.ended = str(m.ended);
  if (str(m.error)) message.error = str(m.error);
  return message;
}

/** A finished tool that adds to the folder or writes its summary. */
export function changesFolder(event: StreamEvent): boolean {
  if (event.type !== 'tool' || !isObj(event.tool)) return false;
  const { name, state, failed } = event.tool;
  return state === 'finished' && failed !== true && typeof name === 'string' && (name.startsWith('add_') || name === 'set_summary');
}

export function createCaseChatStore() {
  const states = new Map<string, CaseConversation>();
  const runs = new Map<string, CaseRun>();
  const views = new Set<() => void>();
  const watchers = new Set<(id: string) => void>();

  const get = (id: string): CaseConversation => states.get(id) ?? EMPTY;
  const change = (id: string, patch: Partial<CaseConversation>) => {
    states.set(id, { ...get(id), ...patch });
    for (const view of [...views]) view();
  };
  const tellWatchers = (id: string) => {
    for (const watcher of [...watchers]) watcher(id);
  };
  const changeLast = (id: string, update: (m: ChatMessage) => ChatMessage) => {
    const messages = get(id).messages;
    const last = messages[messages.length - 1];
    if (last?.role === 'assistant') change(id, { messages: [...messages.slice(0, -1), update(last)] });
  };

  async function loadCaseConversation(api: CaseChatApi, id: string): Promise<void> {
    if (runs.has(id)) return;
    try {
      const answer = await api.caseMessages(id);
      if (runs.has(id)) return;
      const messages = answer.map(historyMessage).filter((m): m is ChatMessage => m !== null);
      change(id, { messages, loaded: true, loadError: null });
    } catch (error) {
      if (runs.has(id)) return;
      change(id, { loaded: true, loadError: error });
    }
  }

  /** False only when the recorder refused the message (409) before answering it. */
  async function sendCaseMessage(api: CaseChatApi, id: string, text: string): Promise<boolean> {
    if (runs.has(id)) return true;
    const run: CaseRun = { abort: new AbortController(), conversationId: null, resumable: false };
    runs.set(id, run);
    const before = get(id).messages;
    change(id, {
      busy: true,
      refused: null,
      messages: [...before, { role: 'user', text, parts: [] }, { role: 'assistant', parts: [] }],
    });
    const current = () => runs.get(id) === run;
    let kept = true;
    try {
      await api.caseChat(
        id,
        text,
        (value) => {
          if (!current() || !isObj(value)) return;
          const event = value as StreamEvent;
          if (event.type === 'session') {
            run.resumable = event.resumable === true;
            run.conversationId = str(event.session_id) || null;
          }
          changeLast(id, (m) => applyToMessage(m, event));
          if (changesFolder(event)) tellWatchers(id);
        },
        run.abort.signal,
      );
    } catch (error) {
      if (!current()) return true;
      const status = errorStatus(error);
      const last = get(id).messages.at(-1);
      if (run.abort.signal.aborted) {
        changeLast(id, (m) => ({ ...m, error: run.resumable ? TEXTS.stoppedContinue : TEXTS.stopped }));
      } else if (status === 409 && last?.role === 'assistant' && last.parts.length === 0) {
        change(id, { messages: before, refused: errorMessage(error) });
        kept = false;
      } else if (status === 0 && run.resumable) {
        changeLast(id, (m) => ({ ...m, error: TEXTS.lost }));
      } else {
        changeLast(id, (m) => ({ ...m, error: errorMessage(error) }));
      }
    }
    if (current()) {
      runs.delete(id);
      change(id, { busy: false });
      tellWatchers(id);
    }
    return kept;
  }

  async function stopCaseAnswer(api: CaseChatApi, id: string): Promise<void> {
    const run = runs.get(id);
    if (!run) return;
    if (run.conversationId) void api.stopAIConversation(run.conversationId).catch(() => undefined);
    run.abort.abort();
  }

  /** Ends the running answer without asking the recorder to stop it. */
  function abortCaseAnswer(id: string): void {
    runs.get(id)?.abort.abort();
  }

  function forgetCaseConversation(id: string): void {
    runs.get(id)?.abort.abort();
    runs.delete(id);
    states.delete(id);
    for (const view of [...views]) view();
  }

  return {
    conversation: get,
    loadCaseConversation,
    sendCaseMessage,
    stopCaseAnswer,
    abortCaseAnswer,
    forgetCaseConversation,
    subscribe(view: () => void): () => void {
      views.add(view);
      return () => void views.delete(view);
    },
    watchFolder(watcher: (id: string) => void): () => void {
      watchers.add(watcher);
      return () => void watchers.delete(watcher);
    },
  };
}

export type CaseChatStore = ReturnType<typeof createCaseChatStore>;

export const caseChatStore: CaseChatStore = createCaseChatStore();
