// The assistant's chat: answers streamed as server-sent events, chunk by
// chunk, kept conversations, approvals with download progress, and the
// activity log. `POST /__sim/ai` sets how the next answers go:
//   mode: any of these joined by commas: "crlf" (CR LF line ends), "split"
//         (records cut across chunks), "not_json" (a record that is not JSON
//         first), "hold" (waits until stopped), "destroy" (the socket is
//         destroyed mid-answer); "normal" for none
//   conflicts: n      the next n chats answer 409 (the recorder is still stopping)
//   gone: true        chats answer 404 (the conversation ended)
//   kept: false       conversations are not kept: the list answers 404
//   answer: text      what the assistant writes (may hold markup)
//   approval: {...}   an approval asked for in the answer
//   incidents, decisions: lists for the activity log
//   tokens: n, interval_ms: t   an answer of n words written t ms apart
//   session_id: id    answers name this conversation id: the one asked for
//                     moves under it (as a recorder that started the
//                     conversation over under a new id); "" for none
// `POST /__sim/ai/conversations {id, messages}` keeps a conversation of that many messages;
// `PATCH`/`DELETE /v1/ai/conversations/<id>` rename and delete one.
import type { ServerResponse } from 'node:http';
import { failure, ok, type Router } from '../router.js';

type Obj = Record<string, unknown>;

interface Switches {
  mode: string;
  conflicts: number;
  gone: boolean;
  kept: boolean;
  answer: string;
  approval: Obj | null;
  incidents: Obj[];
  decisions: Obj[];
  tokens: number;
  interval_ms: number;
  session_id: string;
}

interface Conversation {
  id: string;
  kind: string;
  state: string;
  title: string;
  items: Obj[];
  created_at: string;
  last_message_at: string;
}

const DEFAULT_ANSWER = '## Gate\nA **van** stopped at the gate. See `cam-front`.\n\n- It stayed 2 minutes\n- Then it left';

const fresh = (): Switches => ({
  mode: 'normal',
  conflicts: 0,
  gone: false,
  kept: true,
  answer: DEFAULT_ANSWER,
  approval: null,
  incidents: [],
  decisions: [],
  tokens: 0,
  interval_ms: 5,
  session_id: '',
});

/** The answer's records as text, in pieces of a few characters. */
function words(text: string): string[] {
  return text.match(/\S*\s*/g)?.filter(Boolean) ?? [];
}

export default function aiChat(r: Router): void {
  let on = fresh();
  let conversations = new Map<string, Conversation>();
  let approvals = new Map<string, Obj>();
  let polls = new Map<string, number>();
  let counter = 0;
  const held = new Map<string, ServerResponse>();

  r.onReset(() => {
    for (const res of held.values()) res.destroy();
    held.clear();
    on = fresh();
    conversations = new Map();
    approvals = new Map();
    polls = new Map();
    counter = 0;
  });

  r.control('POST', '/__sim/ai', ({ body }) => {
    const b = (body ?? {}) as Obj;
    on = { ...on, ...(b as Partial<Switches>) };
    return ok(on);
  });

  r.post('/v1/ai/chat', async ({ res, body }) => {
    const b = (body ?? {}) as Obj;
    if (on.conflicts > 0) {
      on.conflicts -= 1;
      return failure(409, 'the assistant is still stopping the last answer');
    }
    if (on.gone) return failure(404, 'no such conversation');
    const now = new Date().toISOString();
    let id = typeof b.session_id === 'string' ? b.session_id : '';
    if (!id || !conversations.has(id)) {
      id = `conv-${++counter}`;
      conversations.set(id, { id, kind: 'chat', state: 'idle', title: String(b.message ?? 'Chat').slice(0, 40), items: [], created_at: now, last_message_at: now });
    }
    if (on.session_id && on.session_id !== id) {
      const moved = conversations.get(id)!;
      conversations.delete(id);
      id = on.session_id;
      conversations.set(id, { ...moved, id });
    }
    const conversation = conversations.get(id)!;
    const turn = conversation.items.length / 2 + 1;
    if (!b.retry) conversation.items.push({ kind: 'message', at: now, message: { turn, role: 'user', text: String(b.message ?? '') } });
    conversation.state = 'running';

    const modes = new Set(on.mode.split(','));
    const eol = modes.has('crlf') ? '\r\n' : '\n';
    const record = (event: Obj) => `data: ${JSON.stringify(event)}${eol}${eol}`;
    const records: string[] = [];
    if (modes.has('not_json')) records.push(`data: {not json${eol}${eol}`);
    records.push(record({ type: 'session', session_id: id, resumable: true }));
    records.push(record({ type: 'tool', tool: { id: 't1', name: 'search_events', state: 'started' } }));
    records.push(record({ type: 'tool', tool: { id: 't1', name: 'search_events', state: 'done', summary: 'Found 1 event' } }));
    if (on.approval) {
      const approval = { state: 'pending', asked_at: now, expires_at: new Date(Date.now() + 3_600_000).toISOString(), model: {}, ...on.approval } as Obj;
      approvals.set(String(approval.id), approval);
      records.push(record({ type: 'approval', approval }));
    }
    const answer = on.tokens > 0 ? Array.from({ length: on.tokens }, (_, i) => (i % 40 === 39 ? `word${i}\n\n` : `word${i} `)).join('') : on.answer;
    for (const piece of words(answer)) records.push(record({ type: 'text', text: piece }));
    // Split mode cuts the whole stream into pieces that ignore record boundaries.
    const chunks = modes.has('split') ? records.join('').match(/[\s\S]{1,7}/g) ?? [] : records;

    res.writeHead(200, { 'content-type': 'text/event-stream', 'cache-control': 'no-store' });
    const finish = () => {
      conversation.state = 'idle';
      conversation.last_message_at = new Date().toISOString();
      conversation.items.push({ kind: 'message', at: conversation.last_message_at, message: { turn, role: 'assistant', parts: [{ text: answer }] } });
    };
    for (const [i, chunk] of chunks.entries()) {
      if (res.destroyed) return;
      if (modes.has('destroy') && i === Math.floor(chunks.length / 2)) {
        res.destroy();
        return;
      }
      if (modes.has('hold') && i === Math.min(4, chunks.length)) {
        // Waits until the console stops the answer (or goes away).
        held.set(id, res);
        res.on('close', () => held.delete(id));
        return;
      }
      res.write(chunk);
      await new Promise((resolve) => setTimeout(resolve, on.interval_ms));
    }
    finish();
    res.end(record({ type: 'done', ended: 'end_turn' }));
  });

  r.get('/v1/ai/conversations', () => (on.kept ? ok({ items: [...conversations.values()].map(({ items: _items, ...rest }) => rest) }) : failure(404, 'not found')));
  r.get('/v1/ai/conversations/:id', ({ params }) => {
    const c = conversations.get(params.id);
    return c && on.kept ? ok(c) : failure(404, 'no such conversation');
  });
  r.patch('/v1/ai/conversations/:id', ({ params, body }) => {
    const c = conversations.get(params.id);
    const title = String(((body ?? {}) as Obj).title ?? '').trim();
    if (!c || !on.kept) return failure(404, 'no such conversation');
    if (!title) return failure(400, 'a title is needed');
    c.title = title;
    const { items: _items, ...rest } = c;
    return ok(rest);
  });
  r.delete('/v1/ai/conversations/:id', ({ params }) => (conversations.delete(params.id) ? ok({}) : failure(404, 'no such conversation')));
  r.post('/v1/ai/conversations/:id/stop', ({ params }) => {
    const c = conversations.get(params.id);
    const res = held.get(params.id);
    if (c) {
      c.state = 'idle';
      c.items.push({ kind: 'message', at: new Date().toISOString(), message: { role: 'assistant', parts: [{ text: 'Partly' }], cut: true } });
    }
    if (res) {
      held.delete(params.id);
      res.end();
    }
    return ok({});
  });

  r.control('POST', '/__sim/ai/conversations', ({ body }) => {
    const b = (body ?? {}) as Obj;
    const id = String(b.id ?? `conv-${++counter}`);
    const at = Date.now() - 3_600_000;
    const items = Array.from({ length: Number(b.messages ?? 0) }, (_, i) => {
      const when = new Date(at + i * 1000).toISOString();
      const turn = (i >> 1) + 1;
      return i % 2
        ? { kind: 'message', at: when, message: { turn, role: 'assistant', parts: [{ text: `**Answer ${turn}**\n\n- seen at [the gate](#playback?camera=cam-front&at=${when})\n- nothing else` }] } }
        : { kind: 'message', at: when, message: { turn, role: 'user', text: `Question ${turn}` } };
    });
    const now = new Date().toISOString();
    conversations.set(id, { id, kind: 'chat', state: 'idle', title: 'Seeded', items, created_at: now, last_message_at: now });
    return ok({ id });
  });

  r.get('/v1/ai/inbox', () => ok({ waiting: [...approvals.values()].filter((a) => a.state === 'pending').length, questions: [], approvals: [...approvals.values()] }));

  // An approved install downloads a third more with every look, then is done.
  r.get('/v1/ai/approvals/:id', ({ params }) => {
    const a = approvals.get(params.id);
    if (!a) return failure(404, 'no such approval');
    if (a.state === 'working') {
      const n = (polls.get(params.id) ?? 0) + 1;
      polls.set(params.id, n);
      const total = Number(a.total_bytes ?? 0);
      a.done_bytes = Math.min(total, Math.round((total * n) / 3));
      if (n >= 3) a.state = 'done';
    }
    return ok(a);
  });
  const decide = (state: string) => ({ params }: { params: Record<string, string> }) => {
    const a = approvals.get(params.id);
    if (!a) return failure(404, 'no such approval');
    if (a.state === 'expired') return failure(410, 'this approval has expired');
    if (a.state !== 'pending') return failure(409, 'this approval was already decided');
    Object.assign(a, { state, decided_by: 'admin' }, state === 'working' ? { total_bytes: (a.model as Obj)?.size_bytes ?? 0, done_bytes: 0 } : {});
    return ok(a);
  };
  r.post('/v1/ai/approvals/:id/approve', decide('working'));
  r.post('/v1/ai/approvals/:id/decline', decide('declined'));
  r.control('POST', '/__sim/ai/approvals/:id', ({ params, body }) => {
    const a = approvals.get(params.id);
    if (!a) return failure(404, 'no such approval');
    Object.assign(a, body ?? {});
    return ok(a);
  });

  r.get('/v1/ai/incidents', () => ok({ items: on.incidents, next_before: null }));
  r.get('/v1/ai/notification-decisions', () => ok({ items: on.decisions, next_before: null }));
}
