// The investigation's conversation store against a stream the test drives.
import { describe, expect, it, vi } from 'vitest';
import type { OnEvent } from '../core/api/ai';
import { createCaseChatStore, type CaseChatApi } from './caseChatStore';

interface FakeStream {
  emit: (event: unknown) => void;
  fail: (error: unknown) => void;
  end: () => void;
  signal: AbortSignal;
}

function fakeApi(history: unknown[] = []) {
  const streams: FakeStream[] = [];
  const api = {
    caseMessages: vi.fn(async () => history),
    stopAIConversation: vi.fn(async () => ({})),
    caseChat: vi.fn(
      (_id: string, _text: string, onEvent: OnEvent, signal?: AbortSignal | null) =>
        new Promise<void>((resolve, reject) => {
          const stream: FakeStream = { emit: onEvent, fail: reject, end: resolve, signal: signal! };
          signal!.addEventListener('abort', () => reject({ kind: 'network', message: 'aborted' }));
          streams.push(stream);
        }),
    ),
  };
  return { api: api as unknown as CaseChatApi & typeof api, streams };
}

const CONFLICT = { kind: 'server', status: 409, message: 'the assistant is switched off on this recorder' };
const DROPPED = { kind: 'network', message: 'failed to fetch' };
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('the case conversation store', () => {
  it('maps the history: user texts joined, assistant parts by what they carry', async () => {
    const { api } = fakeApi([
      { role: 'user', parts: [{ text: 'Find ' }, { text: 'the van' }] },
      { role: 'assistant', parts: [{ tool: { id: 't', name: 'search_events' } }, { note: 'shortened' }, { text: 'Found it' }, { other: 1 }], ended: 'end_turn' },
      { role: 'system', parts: [] },
    ]);
    const store = createCaseChatStore();
    await store.loadCaseConversation(api, 'c1');
    const s = store.conversation('c1');
    expect(s.loaded).toBe(true);
    expect(s.messages).toEqual([
      { role: 'user', text: 'Find the van', parts: [] },
      {
        role: 'assistant',
        ended: 'end_turn',
        parts: [
          { kind: 'tool', tool: { id: 't', name: 'search_events' } },
          { kind: 'note', text: 'shortened' },
          { kind: 'text', text: 'Found it' },
        ],
      },
    ]);
  });

  it('streams one answer at a time, tells the folder watchers after each folder tool and at the end', async () => {
    const { api, streams } = fakeApi();
    const store = createCaseChatStore();
    const told = vi.fn();
    store.watchFolder(told);
    const sent = store.sendCaseMessage(api, 'c1', 'Add the clip');
    // Sending while an answer runs does nothing.
    await store.sendCaseMessage(api, 'c1', 'again');
    expect(api.caseChat).toHaveBeenCalledTimes(1);

    const [stream] = streams;
    stream.emit({ type: 'session', session_id: 'conv-1', resumable: true });
    stream.emit({ type: 'tool', tool: { id: 't1', name: 'search_events', state: 'finished' } });
    stream.emit({ type: 'tool', tool: { id: 't2', name: 'add_clip', state: 'finished', failed: true } });
    expect(told).not.toHaveBeenCalled();
    stream.emit({ type: 'tool', tool: { id: 't2', name: 'add_clip', state: 'finished', failed: false } });
    expect(told).toHaveBeenCalledTimes(1);
    stream.emit({ type: 'text', text: 'Added.' });
    stream.end();
    expect(await sent).toBe(true);
    const s = store.conversation('c1');
    expect(s.busy).toBe(false);
    expect(s.messages.map((m) => m.role)).toEqual(['user', 'assistant']);
    expect(s.messages[1].parts.at(-1)).toEqual({ kind: 'text', text: 'Added.' });
    expect(told).toHaveBeenCalledTimes(2);
  });

  it('a 409 before any part takes the message back out, shows the refusal and answers false', async () => {
    const { api, streams } = fakeApi([{ role: 'user', parts: [{ text: 'earlier' }] }]);
    const store = createCaseChatStore();
    await store.loadCaseConversation(api, 'c1');
    const sent = store.sendCaseMessage(api, 'c1', 'hello');
    streams[0].fail(CONFLICT);
    expect(await sent).toBe(false);
    const s = store.conversation('c1');
    expect(s.messages).toEqual([{ role: 'user', text: 'earlier', parts: [] }]);
    expect(s.refused).toBe('The assistant is switched off on this recorder');
    expect(s.busy).toBe(false);
  });

  it.each([
    ['stopping a resumable answer', true, 'stop', 'Stopped. Send a message to continue.'],
    ['stopping one that is not resumable', false, 'stop', 'Stopped.'],
    ['a dropped connection during a resumable answer', true, 'drop', 'The connection was lost. The assistant may still be answering.'],
    ['a dropped connection otherwise', false, 'drop', 'Cannot reach the recorder.'],
  ])('%s', async (_name, resumable, how, text) => {
    const { api, streams } = fakeApi();
    const store = createCaseChatStore();
    const sent = store.sendCaseMessage(api, 'c1', 'look');
    streams[0].emit({ type: 'session', session_id: 'conv-9', resumable });
    streams[0].emit({ type: 'text', text: 'Looking' });
    if (how === 'stop') await store.stopCaseAnswer(api, 'c1');
    else streams[0].fail(DROPPED);
    expect(await sent).toBe(true);
    expect(store.conversation('c1').messages[1].error).toBe(text);
    if (how === 'stop') expect(api.stopAIConversation).toHaveBeenCalledWith('conv-9');
  });

  it('ignores a stopped answer’s late events once a new answer runs, and the history never overwrites a running answer', async () => {
    const { api, streams } = fakeApi([{ role: 'user', parts: [{ text: 'old' }] }]);
    const store = createCaseChatStore();
    void store.sendCaseMessage(api, 'c1', 'first');
    await store.loadCaseConversation(api, 'c1');
    expect(store.conversation('c1').loaded).toBe(false);
    store.forgetCaseConversation('c1');
    await settle();
    void store.sendCaseMessage(api, 'c1', 'second');
    streams[0].emit({ type: 'text', text: 'late' });
    const s = store.conversation('c1');
    expect(s.messages).toEqual([
      { role: 'user', text: 'second', parts: [] },
      { role: 'assistant', parts: [] },
    ]);
    expect(s.busy).toBe(true);
  });
});
