// The assistant's chat: answers streamed as server-sent events, chunk by
// chunk, and the kept conversations with their pictures. `POST /__sim/ai`
// sets how the next answers go:
//   mode: any of these joined by commas: "crlf" (CR LF line ends), "split"
//         (records cut across chunks), "not_json" (a record that is not JSON
//         first), "hold" (waits until stopped), "destroy" (the socket is
//         destroyed mid-answer; the recorder still finishes the answer);
//         "normal" for none
//   conflicts: n      the next n chats answer 409 (the recorder is still stopping)
//   gone: true        chats answer 404 (the conversation ended)
//   kept: false       conversations are not kept: the list answers 404
//   answer: text      what the assistant writes (may hold markup)
//   approval: {...}   an approval asked for in the answer (kept in the conversation and the inbox)
//   incidents, decisions: lists for the activity log
//   tokens: n, interval_ms: t   an answer of n words written t ms apart
//   done: {...}       fields of the closing record: `ended` ("end_turn"; "refused", "steps",
//                     "truncated"), `resumable`, `message`; "refused" and "steps" without
//                     `resumable` close the conversation (a later chat to it answers 404)
//   error: {...}      an `error` record ({message?, resumable?}) ends the answer instead
//   compacted: text   a `compacted` record before the answer's text
//   tool: {...}       fields of the finished tool record: `failed`, `summary`, `thumbnails`
//                     (a number: that many JPEGs), `pictures` (a number: that many pictures
//                     kept with the conversation)
//   session_id: id    answers name this conversation id: the one asked for
//                     moves under it (as a recorder that started the
//                     conversation over under a new id); "" for none
// `POST /__sim/ai/conversations {id, messages, text?}` keeps a conversation of that many messages (`text` added to each);
// `PATCH`/`DELETE /v1/ai/conversations/<id>` rename and delete one. The inbox, its
// questions, approvals and the activity log are in ai_inbox.ts.
import type { ServerResponse } from 'node:http';
import { SNAPSHOT_JPEG } from '../fixtures/cameras.js';
import { failure, ok, type Router } from '../router.js';
import { AiStore, type Conversation, type Obj } from './ai_store.js';
import aiInbox from './ai_inbox.js';

interface Switches {
  mode: string;
  conflicts: number;
  gone: boolean;
  kept: boolean;
  answer: string;
  approval: Obj | null;
  tokens: number;
  interval_ms: number;
  done: Obj;
  error: Obj | null;
  compacted: string | null;
  tool: Obj;
  session_id: string;
}

const DEFAULT_ANSWER = '## Gate\nA **van** stopped at the gate. See `cam-front`.\n\n- It stayed 2 minutes\n- Then it left';

const fresh = (): Switches => ({
  mode: 'normal',
  conflicts: 0,
  gone: false,
  kept: true,
  answer: DEFAULT_ANSWER,
  approval: null,
  tokens: 0,
  interval_ms: 5,
  done: {},
  error: null,
  compacted: null,
  tool: {},
  session_id: '',
});

/** The answer's records as text, in pieces of a few characters. */
function words(text: string): string[] {
  return text.match(/\S*\s*/g)?.filter(Boolean) ?? [];
}

/** An answer that ended this way, and cannot be resumed, ends its conversation on the recorder. */
const endsConversation = (done: Obj) => (done.ended === 'refused' || done.ended === 'steps') && done.resumable !== true;

export default function aiChat(r: Router): void {
  let on = fresh();
  let store = new AiStore();
  const held = new Map<string, ServerResponse>();

  r.onReset(() => {
    for (const res of held.values()) res.destroy();
    held.clear();
    on = fresh();
    store = new AiStore();
  });
  aiInbox(r, () => store);

  r.control('POST', '/__sim/ai', ({ body }) => {
    const { incidents, decisions, ...changes } = (body ?? {}) as Obj;
    // The activity log's lists are the assistant's own records.
    if (Array.isArray(incidents)) store.incidents = incidents as Obj[];
    if (Array.isArray(decisions)) store.decisions = decisions as Obj[];
    on = { ...on, ...(changes as Partial<Switches>) };
    return ok({ ...on, incidents: store.incidents, decisions: store.decisions });
  });

  /** The finished tool record, with the test's fields; kept pictures are kept with `conversation`. */
  const finishedTool = (conversation: Conversation): Obj => {
    const { thumbnails, pictures, ...rest } = on.tool;
    const tool: Obj = { id: 't1', name: 'search_events', state: 'done', summary: 'Found 1 event', ...rest };
    if (typeof thumbnails === 'number') tool.thumbnails = Array.from({ length: thumbnails }, () => SNAPSHOT_JPEG.toString('base64'));
    if (typeof pictures === 'number') tool.pictures = Array.from({ length: pictures }, () => store.keepPicture(conversation.id, SNAPSHOT_JPEG));
    return tool;
  };

  r.post('/v1/ai/chat', async ({ res, body, user }) => {
    const b = (body ?? {}) as Obj;
    if (on.conflicts > 0) {
      on.conflicts -= 1;
      return failure(409, 'the assistant is still stopping the last answer');
    }
    if (on.gone) return failure(404, 'no such conversation');
    const now = new Date().toISOString();
    let id = typeof b.session_id === 'string' ? b.session_id : '';
    if (store.conversations.get(id)?.state === 'closed') return failure(404, 'this conversation has ended');
    if (!id || !store.conversations.has(id)) id = store.chat(store.nextId('conv'), String(b.message ?? 'Chat').slice(0, 40)).id;
    if (on.session_id && on.session_id !== id) id = store.move(id, on.session_id);
    const conversation = store.conversations.get(id)!;
    const turn = conversation.items.filter((i) => (i.message as Obj | undefined)?.role === 'user').length + (b.retry ? 0 : 1);
    if (!b.retry) {
      const images = Array.isArray(b.images) ? b.images.filter((x): x is string => typeof x === 'string') : [];
      const pictures = images.map((base64) => store.keepPicture(id, Buffer.from(base64, 'base64')));
      const questionId = typeof b.question_id === 'string' ? b.question_id : undefined;
      const question = questionId ? store.questions.get(questionId) : undefined;
      if (question?.state === 'open') Object.assign(question, { state: 'answered', answer: String(b.message ?? ''), answered_by: user.username });
      conversation.items.push({
        kind: 'message',
        at: now,
        message: { turn, role: 'user', text: String(b.message ?? ''), ...(pictures.length ? { pictures } : {}), ...(questionId ? { question_id: questionId } : {}) },
      });
    }
    conversation.state = 'running';

    const modes = new Set(on.mode.split(','));
    const eol = modes.has('crlf') ? '\r\n' : '\n';
    const record = (event: Obj) => `data: ${JSON.stringify(event)}${eol}${eol}`;
    const tool = finishedTool(conversation);
    const records: string[] = [];
    if (modes.has('not_json')) records.push(`data: {not json${eol}${eol}`);
    records.push(record({ type: 'session', session_id: id, resumable: true }));
    records.push(record({ type: 'tool', tool: { id: tool.id, name: tool.name, state: 'started' } }));
    records.push(record({ type: 'tool', tool }));
    if (on.approval) {
      const approval = { state: 'pending', asked_at: now, expires_at: new Date(Date.now() + 3_600_000).toISOString(), model: {}, ...on.approval } as Obj;
      store.ask(approval, conversation);
      records.push(record({ type: 'approval', approval }));
    }
    if (on.compacted) records.push(record({ type: 'compacted', message: on.compacted }));
    const answer = on.tokens > 0 ? Array.from({ length: on.tokens }, (_, i) => (i % 40 === 39 ? `word${i}\n\n` : `word${i} `)).join('') : on.answer;
    for (const piece of words(answer)) records.push(record({ type: 'text', text: piece }));
    const done = { type: 'done', ended: 'end_turn', ...on.done };
    const closing = on.error ? { type: 'error', ...on.error } : done;
    // Split mode cuts the whole stream into pieces that ignore record boundaries.
    const chunks = modes.has('split') ? records.join('').match(/[\s\S]{1,7}/g) ?? [] : records;

    // The recorder finishes an answer whether or not anyone still reads it.
    let finished = false;
    const finish = () => {
      if (finished) return;
      finished = true;
      conversation.state = !on.error && endsConversation(done) ? 'closed' : 'idle';
      conversation.last_message_at = new Date().toISOString();
      const parts: Obj[] = [{ tool }, ...(on.compacted ? [{ note: on.compacted }] : []), { text: answer }];
      const ending = on.error ? { error: String(on.error.message ?? 'The assistant could not answer.') } : { ended: done.ended };
      conversation.items.push({ kind: 'message', at: conversation.last_message_at, message: { turn, role: 'assistant', parts, ...ending } });
    };
    res.writeHead(200, { 'content-type': 'text/event-stream', 'cache-control': 'no-store' });
    res.once('close', finish);
    for (const [i, chunk] of chunks.entries()) {
      if (res.destroyed) return finish();
      if (modes.has('destroy') && i === Math.floor(chunks.length / 2)) {
        res.destroy();
        return finish();
      }
      if (modes.has('hold') && i === Math.min(4, chunks.length)) {
        // Waits until the console stops the answer (or goes away); the stop keeps the cut answer.
        finished = true;
        held.set(id, res);
        res.on('close', () => held.delete(id));
        return;
      }
      res.write(chunk);
      await new Promise((resolve) => setTimeout(resolve, on.interval_ms));
    }
    finish();
    res.end(record(closing));
  });

  r.get('/v1/ai/conversations', () => (on.kept ? ok({ items: [...store.conversations.values()].map((c) => store.entry(c)) }) : failure(404, 'not found')));
  r.get('/v1/ai/conversations/:id', ({ params }) => {
    const c = store.conversations.get(params.id);
    return c && on.kept ? ok({ ...store.entry(c), items: c.items }) : failure(404, 'no such conversation');
  });
  r.patch('/v1/ai/conversations/:id', ({ params, body }) => {
    const c = store.conversations.get(params.id);
    const title = String(((body ?? {}) as Obj).title ?? '').trim();
    if (!c || !on.kept) return failure(404, 'no such conversation');
    if (c.kind === 'inbox') return failure(400, 'the inbox keeps its name');
    if (!title) return failure(400, 'a title is needed');
    c.title = title;
    return ok(store.entry(c));
  });
  r.delete('/v1/ai/conversations/:id', ({ params }) => {
    const c = store.conversations.get(params.id);
    if (!c) return failure(404, 'no such conversation');
    if (c.kind === 'inbox') return failure(400, 'the inbox cannot be deleted');
    store.conversations.delete(params.id);
    for (const [picture, kept] of store.pictures) if (kept.conversation === params.id) store.pictures.delete(picture);
    return ok({});
  });
  r.post('/v1/ai/conversations/:id/stop', ({ params }) => {
    const c = store.conversations.get(params.id);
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
  r.get('/v1/ai/conversations/:id/pictures/:picture', ({ params }) => {
    const kept = store.pictures.get(params.picture);
    if (!kept || kept.conversation !== params.id || !store.conversations.has(params.id)) return failure(404, 'no such picture');
    return { body: kept.jpeg, headers: { 'content-type': 'image/jpeg', 'cache-control': 'no-store' } };
  });

  r.control('POST', '/__sim/ai/conversations', ({ body }) => {
    const b = (body ?? {}) as Obj;
    const id = String(b.id ?? store.nextId('conv'));
    const at = Date.now() - 3_600_000;
    // `text` goes at the end of every question and answer (long words for layout tests).
    const extra = typeof b.text === 'string' ? ` ${b.text}` : '';
    const c = store.chat(id, 'Seeded');
    c.items = Array.from({ length: Number(b.messages ?? 0) }, (_, i) => {
      const when = new Date(at + i * 1000).toISOString();
      const turn = (i >> 1) + 1;
      return i % 2
        ? { kind: 'message', at: when, message: { turn, role: 'assistant', parts: [{ text: `**Answer ${turn}**\n\n- seen at [the gate](#playback?camera=cam-front&at=${when})\n- nothing else${extra}` }] } }
        : { kind: 'message', at: when, message: { turn, role: 'user', text: `Question ${turn}${extra}` } };
    });
    return ok({ id });
  });
}
