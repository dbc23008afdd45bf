// Each investigation's conversation with the assistant: the kept messages and
// answers streamed as "data:" records. When asked to, the answer adds a note to
// the folder through an "add_note" tool before it writes. `POST /__sim/case-chat`
// sets how the next answers go:
//   conflicts: n   the next n chats answer 409 (the assistant is switched off)
//   hold: true     the answer stops after its first records until the console stops it
//   adds: true     the answer adds a note to the folder
//   answer: text   what the assistant writes
import type { ServerResponse } from 'node:http';
import { rfc3339 } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import { newId } from '../state.js';
import { findCase } from './cases.js';

type Obj = Record<string, unknown>;

interface Switches {
  conflicts: number;
  hold: boolean;
  adds: boolean;
  answer: string;
}

const fresh = (): Switches => ({ conflicts: 0, hold: false, adds: false, answer: 'I looked at the folder. The shed door opens at 21:04.' });

const words = (text: string): string[] => text.match(/\S*\s*/g)?.filter(Boolean) ?? [];
const record = (event: Obj) => `data: ${JSON.stringify(event)}\n\n`;

export default function caseChat(r: Router): void {
  let on = fresh();
  let messages = new Map<string, Obj[]>();
  let counter = 0;
  const held = new Set<ServerResponse>();

  r.onReset(() => {
    for (const res of held) res.destroy();
    held.clear();
    on = fresh();
    messages = new Map();
    counter = 0;
  });

  r.control('POST', '/__sim/case-chat', ({ body }) => {
    on = { ...on, ...((body ?? {}) as Partial<Switches>) };
    return ok(on);
  });

  r.control('POST', '/__sim/case-chat/:id/messages', ({ state, params, body }) => {
    if (!findCase(state, params.id)) return failure(404, 'no such case');
    const extra = typeof body?.text === 'string' ? ` ${body.text}` : '';
    const kept = messages.get(params.id) ?? [];
    messages.set(params.id, kept);
    for (let i = 1; i <= Number(body?.exchanges ?? 0); i++) {
      kept.push({ role: 'user', parts: [{ text: `Question ${i}${extra}` }] });
      kept.push({ role: 'assistant', parts: [{ text: `Answer ${i}${extra}` }], ended: 'end_turn' });
    }
    return ok({ messages: kept.length });
  });

  r.get('/v1/cases/:id/messages', ({ state, params }) =>
    findCase(state, params.id) ? ok({ items: messages.get(params.id) ?? [] }) : failure(404, 'no such case'),
  );

  r.post('/v1/cases/:id/chat', async ({ state, params, body, res, user }) => {
    const c = findCase(state, params.id);
    if (!c) return failure(404, 'no such case');
    if (on.conflicts > 0) {
      on.conflicts -= 1;
      return failure(409, 'The assistant is switched off on this recorder.');
    }
    const text = typeof body?.message === 'string' ? body.message : '';
    const kept = messages.get(c.id) ?? [];
    messages.set(c.id, kept);
    kept.push({ role: 'user', parts: [{ text }] });

    res.writeHead(200, { 'content-type': 'text/event-stream', 'cache-control': 'no-store' });
    res.write(record({ type: 'session', session_id: `case-conv-${++counter}`, resumable: true }));
    if (on.hold) {
      held.add(res);
      res.on('close', () => held.delete(res));
      return;
    }
    const parts: Obj[] = [];
    if (on.adds) {
      const tool = { id: 't1', name: 'add_note' };
      res.write(record({ type: 'tool', tool: { ...tool, state: 'started' } }));
      const now = rfc3339(Date.now());
      c.items.push({
        id: newId(state, 'item'),
        kind: 'note',
        text: 'Found by the assistant: the door opens at 21:04.',
        held_bytes: 0,
        added_by: { kind: 'ai', name: 'Assistant', id: 'ai', on_behalf_of: user.username },
        created_at: now,
      });
      c.updated_at = now;
      res.write(record({ type: 'tool', tool: { ...tool, state: 'finished', failed: false, summary: 'Added a note' } }));
      parts.push({ tool: { ...tool, state: 'finished' } });
    }
    for (const piece of words(on.answer)) {
      if (res.destroyed) return;
      res.write(record({ type: 'text', text: piece }));
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
    parts.push({ text: on.answer });
    kept.push({ role: 'assistant', parts, ended: 'end_turn' });
    res.end(record({ type: 'done', ended: 'end_turn' }));
  }, 'case.write');
}
