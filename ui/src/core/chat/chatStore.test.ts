import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ApiError } from '../wasm';
import { applyToMessage, createChatStore, RETRY_409_MS, TEXTS, threadOf, type ChatApi, type StreamEvent } from './chatStore';
import type { ChatItem, ChatMessage } from './chatTypes';

type OnEvent = (value: unknown) => void;
type Script = (onEvent: OnEvent, signal: AbortSignal) => Promise<void>;

const server = (status: number, message = 'refused'): ApiError => ({ kind: 'server', status, message });
const network: ApiError = { kind: 'network', message: 'reset' };

/** Sends the events, then fails with `error` when given. */
const says =
  (events: StreamEvent[], error?: unknown): Script =>
  async (onEvent) => {
    for (const e of events) onEvent(e);
    if (error) throw error;
  };

/** Sends the events, then waits until stopped. */
const holds =
  (events: StreamEvent[] = []): Script =>
  (onEvent, signal) => {
    for (const e of events) onEvent(e);
    return new Promise((_, reject) => signal.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError'))));
  };

function fake(...scripts: Script[]) {
  const bodies: unknown[] = [];
  const api = {
    aiChat: vi.fn((body: unknown, onEvent: OnEvent, signal?: AbortSignal | null) => {
      bodies.push(body);
      const script = scripts.shift() ?? says([]);
      return script(onEvent, signal!);
    }),
    aiConversation: vi.fn(),
    stopAIConversation: vi.fn(() => Promise.resolve({})),
  };
  return { api: api as unknown as ChatApi & typeof api, bodies };
}

const messages = (items: ChatItem[]): ChatMessage[] => items.flatMap((i) => (i.kind === 'message' ? [i.message] : []));
const answerOf = (store: ReturnType<typeof createChatStore>, key: string) => messages(threadOf(store.snapshot(), key).items).at(-1)!;

describe('applyToMessage', () => {
  const empty: ChatMessage = { role: 'assistant', parts: [] };
  it('joins text after a step into one new part and replaces a step with the same id in place', () => {
    const events: StreamEvent[] = [
      { type: 'text', text: 'Let me ' },
      { type: 'text', text: 'look.' },
      { type: 'tool', tool: { id: 't1', name: 'get_frames', state: 'started' } },
      { type: 'text', text: 'Found ' },
      { type: 'text', text: 'it.' },
      { type: 'tool', tool: { id: 't1', name: 'get_frames', state: 'done', summary: 'Saw 4 frames' } },
      { type: 'compacted' },
      { type: 'compacted', message: 'Earlier messages were summarised.' },
      { type: 'weather', text: 'sunny' },
      { type: 'done', ended: 'truncated', resumable: false, message: '' },
    ];
    const m = events.reduce(applyToMessage, empty);
    expect(m.parts).toEqual([
      { kind: 'text', text: 'Let me look.' },
      { kind: 'tool', tool: { id: 't1', name: 'get_frames', state: 'done', summary: 'Saw 4 frames' } },
      { kind: 'text', text: 'Found it.' },
      { kind: 'note', text: 'Earlier messages were summarised.' },
    ]);
    expect(m).toMatchObject({ ended: 'truncated' });
    expect(m.resumable).toBeUndefined();
    expect(m.note).toBeUndefined();
  });

  it.each([
    [{ type: 'error' }, { error: TEXTS.couldNotAnswer }],
    [{ type: 'error', message: 'Model overloaded.' }, { error: 'Model overloaded.' }],
    [{ type: 'done', ended: 'steps', resumable: true, message: 'Ask me to go on.' }, { ended: 'steps', resumable: true, note: 'Ask me to go on.' }],
  ])('%j', (event, fields) => {
    expect(applyToMessage(empty, event)).toEqual({ ...empty, ...fields });
  });
});

describe('ChatStore sending', () => {
  it('re-keys a fresh chat when the recorder keeps it, and streams into the answer', async () => {
    const store = createChatStore();
    store.setKept(true);
    const approval = { type: 'approval', approval: { id: 'ap1', state: 'pending', model: { also: [], effects: [] } } };
    const { api, bodies } = fake(
      says([{ type: 'session', session_id: 'c7', resumable: true }, { type: 'text', text: 'Hello' }, approval, approval, { type: 'text', text: '!' }]),
    );
    const composer = threadOf(store.snapshot(), 'new').ui;
    await store.sendChat(api, 'new', { text: 'hi', pictures: [{ src: 'data:image/jpeg;base64,QQ==', base64: 'QQ==' }] });
    const s = store.snapshot();
    expect(bodies).toEqual([{ message: 'hi', images: ['QQ=='] }]);
    expect(s.threads.new).toBeUndefined();
    expect(s.current).toBe('c7');
    expect(threadOf(s, 'new').ui).not.toBe(composer);
    expect(s.threads.c7.ui).toBe(composer);
    const t = s.threads.c7;
    expect(t).toMatchObject({ key: 'c7', sessionId: 'c7', read: 'done', busy: false, undelivered: false });
    expect(t.items.map((i) => i.kind)).toEqual(['message', 'message', 'approval']);
    expect(answerOf(store, 'c7').parts).toEqual([{ kind: 'text', text: 'Hello!' }]);
    expect(s.turns).toBe(1);
  });

  it('keeps a fresh chat under its key when conversations are not kept, and marks a silent stream undelivered', async () => {
    const store = createChatStore();
    const { api, bodies } = fake(says([{ type: 'session', session_id: 'c7' }]), says([]));
    await store.sendChat(api, 'new', { text: 'one' });
    expect(threadOf(store.snapshot(), 'new')).toMatchObject({ sessionId: 'c7', undelivered: false });
    await store.sendChat(api, 'new', { text: 'two' });
    expect(bodies[1]).toEqual({ session_id: 'c7', message: 'two' });
    expect(threadOf(store.snapshot(), 'new').undelivered).toBe(true);
    expect(answerOf(store, 'new').parts).toEqual([]);
  });

  it('ignores a send to a busy thread, and a stop tells the recorder', async () => {
    const store = createChatStore();
    const { api } = fake(holds());
    const first = store.sendChat(api, 'c1', { text: 'Yes', questionId: 'q1', answeredBy: 'ann' });
    await store.sendChat(api, 'c1', { text: 'again' });
    expect(api.aiChat).toHaveBeenCalledTimes(1);
    store.stopChat(api, 'c1');
    await first;
    expect(api.stopAIConversation).toHaveBeenCalledWith('c1');
  });

  // Each row: whether conversations are kept, the thread, what the stream does,
  // and then the answer's text and the thread's conversation afterwards.
  it.each([
    ['stopped, kept', true, 'c1', 'stop', TEXTS.stoppedContinue, 'c1', false],
    ['stopped, resumable run', false, 'c1', 'stop-resumable', TEXTS.stoppedContinue, 'c1', false],
    ['stopped, not kept', false, 'c1', 'stop', TEXTS.stoppedNew, null, false],
    ['stopped, fresh', false, 'new', 'stop', TEXTS.stopped, null, false],
    ['404, kept', true, 'c1', server(404), TEXTS.goneKept, 'c1', false],
    ['404, not kept', false, 'c1', server(404), TEXTS.ended, null, false],
    ['lost, kept', true, 'c1', network, TEXTS.lost, 'c1', true],
    ['lost, not kept', false, 'c1', network, 'Cannot reach the recorder. Your next message starts a new conversation.', null, false],
    ['lost, fresh', false, 'new', network, 'Cannot reach the recorder.', null, false],
    // Nothing could ever read a conversation the recorder does not keep, so nothing says it is still answering.
    ['lost, resumable run, not kept', false, 'new', 'lost-resumable', TEXTS.lost, 'c9', false],
    ['409 on a conversation', false, 'c1', server(409, 'busy'), 'Busy', 'c1', false],
    ['other failure', true, 'c1', server(500, 'disk full'), 'Disk full', 'c1', false],
  ])('%s', async (_, kept, key, what, text, sessionId, elsewhere) => {
    const store = createChatStore();
    store.setKept(kept);
    const script =
      what === 'stop'
        ? holds([{ type: 'text', text: 'Partly' }])
        : what === 'stop-resumable'
          ? holds([{ type: 'session', resumable: true }])
          : what === 'lost-resumable'
            ? says([{ type: 'session', session_id: 'c9', resumable: true }, { type: 'text', text: 'Partly' }], network)
            : says([{ type: 'text', text: 'Partly' }], what);
    const { api } = fake(script);
    const sent = store.sendChat(api, key, { text: 'hi' });
    if (what === 'stop' || what === 'stop-resumable') store.stopChat(api, key);
    await sent;
    const t = threadOf(store.snapshot(), key);
    expect(answerOf(store, key).error).toBe(text);
    expect(t).toMatchObject({ sessionId, answeringElsewhere: elsewhere, busy: false });
  });

  it('puts the earlier answer back where it was when a retry fails before any event', async () => {
    const store = createChatStore();
    const { api, bodies } = fake(says([{ type: 'text', text: 'First answer' }]), says([], server(500, 'model down')));
    await store.sendChat(api, 'c1', { text: 'hi' });
    store.updateApproval({ id: 'ap1', state: 'pending', model: { also: [], effects: [] } });
    await store.sendChat(api, 'c1', 'retry');
    expect(bodies[1]).toEqual({ session_id: 'c1', retry: true });
    const items = threadOf(store.snapshot(), 'c1').items;
    expect(messages(items).map((m) => [m.role, m.error])).toEqual([
      ['user', undefined],
      ['assistant', 'Model down'],
    ]);
  });

  it('shows the assistant switched off when the first message of a fresh chat gets 409', async () => {
    const store = createChatStore();
    const { api } = fake(says([], server(409, 'the assistant is off')), says([{ type: 'text', text: 'ok' }]));
    await store.sendChat(api, 'new', { text: 'hi' });
    expect(store.snapshot().off).toBe('The assistant is off');
    expect(store.snapshot().threads.new).toBeUndefined();
    await store.sendChat(api, 'new', { text: 'hi' });
    expect(store.snapshot().off).toBeNull();
  });
});

describe('ChatStore after a stop', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  async function stoppedFirstAnswer(...next: (Script | null)[]) {
    const store = createChatStore();
    store.setKept(true);
    const { api } = fake(holds([{ type: 'session', session_id: 'c7', resumable: true }]), ...next.map((s) => s ?? says([], server(409))));
    const first = store.sendChat(api, 'new', { text: 'hi' });
    store.stopChat(api, 'c7');
    await first;
    expect(answerOf(store, 'c7').error).toBe(TEXTS.stoppedContinue);
    return { store, api };
  }

  it('asks four times 750 ms apart while the recorder is still stopping', async () => {
    const { store, api } = await stoppedFirstAnswer(null, null, null, null);
    const sent = store.sendChat(api, 'c7', { text: 'go on' });
    for (let i = 0; i < 3; i++) {
      await vi.advanceTimersByTimeAsync(RETRY_409_MS - 1);
      expect(api.aiChat).toHaveBeenCalledTimes(2 + i);
      await vi.advanceTimersByTimeAsync(1);
    }
    await sent;
    expect(api.aiChat).toHaveBeenCalledTimes(5);
    expect(answerOf(store, 'c7').error).toBe(TEXTS.stillStopping);
  });

  it('goes on once the recorder has stopped, and a stop during the wait ends it at once', async () => {
    const done = await stoppedFirstAnswer(null, says([{ type: 'text', text: 'Going on.' }]));
    const sent = done.store.sendChat(done.api, 'c7', { text: 'go on' });
    await vi.advanceTimersByTimeAsync(RETRY_409_MS);
    await sent;
    expect(answerOf(done.store, 'c7')).toEqual({ role: 'assistant', parts: [{ kind: 'text', text: 'Going on.' }] });

    const stopped = await stoppedFirstAnswer(null);
    const again = stopped.store.sendChat(stopped.api, 'c7', { text: 'go on' });
    await vi.advanceTimersByTimeAsync(0);
    stopped.store.stopChat(stopped.api, 'c7');
    await again;
    expect(stopped.api.aiChat).toHaveBeenCalledTimes(2);
    expect(answerOf(stopped.store, 'c7').error).toBe(TEXTS.stoppedContinue);
  });
});

describe('ChatStore reading', () => {
  const stored = {
    id: 'c1',
    kind: 'chat',
    state: 'running',
    items: [
      { kind: 'message', at: 't1', message: { turn: 1, role: 'user', text: 'Who came?', pictures: ['p1'], question_id: 'q0' } },
      {
        kind: 'message',
        at: 't2',
        message: { turn: 1, role: 'assistant', parts: [{ tool: { id: 'a', name: 'x' } }, { note: 'n' }, { text: '' }, { text: 'A van.' }, { other: 1 }], cut: true, error: '' },
      },
      { kind: 'question', question: { id: 'q1', choices: [] } },
      { kind: 'mystery' },
    ],
  };

  it('converts a stored conversation and keeps it shown when a later read fails', async () => {
    const store = createChatStore();
    const { api } = fake();
    api.aiConversation.mockResolvedValueOnce(stored).mockRejectedValueOnce(network);
    await store.readConversation(api, 'c1');
    const t = threadOf(store.snapshot(), 'c1');
    expect(t).toMatchObject({ read: 'done', answeringElsewhere: true, sessionId: 'c1' });
    expect(t.items.map((i) => i.key)).toEqual(['m:1:user:t1', 'm:1:assistant:t2', 'q:q1']);
    expect(messages(t.items)).toEqual([
      { role: 'user', text: 'Who came?', pictures: [{ id: 'p1' }], questionId: 'q0', parts: [] },
      { role: 'assistant', parts: [{ kind: 'tool', tool: { id: 'a', name: 'x' } }, { kind: 'note', text: 'n' }, { kind: 'text', text: 'A van.' }], cut: true },
    ]);
    await store.readConversation(api, 'c1');
    expect(threadOf(store.snapshot(), 'c1')).toMatchObject({ read: 'done', answeringElsewhere: false, items: t.items });
  });

  it.each([
    [server(404), 'gone'],
    [network, 'failed'],
  ])('a first read failing with %j is %s', async (error, read) => {
    const store = createChatStore();
    const { api } = fake();
    api.aiConversation.mockRejectedValueOnce(error);
    await store.readConversation(api, 'c1');
    expect(threadOf(store.snapshot(), 'c1')).toMatchObject({ read, readError: error });
  });

  it('discards a read when a send started meanwhile, and never reads a deleted conversation', async () => {
    const store = createChatStore();
    const { api } = fake(holds());
    let answer!: (x: unknown) => void;
    api.aiConversation.mockReturnValueOnce(new Promise((resolve) => (answer = resolve)));
    const read = store.readConversation(api, 'c1');
    const sent = store.sendChat(api, 'c1', { text: 'hi' });
    answer(stored);
    await read;
    expect(messages(threadOf(store.snapshot(), 'c1').items).map((m) => m.role)).toEqual(['user', 'assistant']);
    store.forgetConversation('c1');
    await sent;
    expect(store.snapshot().threads.c1).toBeUndefined();
    await store.readConversation(api, 'c1');
    expect(api.aiConversation).toHaveBeenCalledTimes(1);
    expect(threadOf(store.snapshot(), 'c1').read).toBe('gone');
  });
});
