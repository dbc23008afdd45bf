// The assistant's inbox: the one conversation of questions it asks and
// approvals it asks for, what waits for the user, dismissing a question,
// deciding an approval (an approved install downloads a third more with
// every look, then is done), and the activity log.
// `POST /__sim/ai/inbox {questions?, approvals?}` asks questions ({id?, text,
// choices?, about?}) and approvals in the inbox; `POST /__sim/ai/questions/<id>`
// and `POST /__sim/ai/approvals/<id>` set their fields ({"state":"expired"}
// makes deciding an approval answer 410).
import { failure, ok, type Router } from '../router.js';
import type { AiStore, Obj } from './ai_store.js';

const isObj = (x: unknown): x is Obj => typeof x === 'object' && x !== null && !Array.isArray(x);

export default function aiInbox(r: Router, store: () => AiStore): void {
  r.get('/v1/ai/inbox', () => {
    const s = store();
    return ok({ waiting: s.waiting(), questions: [...s.questions.values()], approvals: [...s.approvals.values()] });
  });

  r.post('/v1/ai/inbox/questions/:question/dismiss', ({ params }) => {
    const question = store().questions.get(params.question);
    if (!question) return failure(404, 'no such question');
    if (question.state !== 'open') return failure(409, `this question is ${String(question.state)} already`);
    question.state = 'dismissed';
    return ok(question);
  });

  r.get('/v1/ai/approvals/:id', ({ params }) => {
    const s = store();
    const a = s.approvals.get(params.id);
    if (!a) return failure(404, 'no such approval');
    if (a.state === 'working') {
      const n = (s.polls.get(params.id) ?? 0) + 1;
      s.polls.set(params.id, n);
      const total = Number(a.total_bytes ?? 0);
      a.done_bytes = Math.min(total, Math.round((total * n) / 3));
      if (n >= 3) a.state = 'done';
    }
    return ok(a);
  });
  const decide = (state: string) => ({ params, user }: { params: Record<string, string>; user: { username: string } }) => {
    const a = store().approvals.get(params.id);
    if (!a) return failure(404, 'no such approval');
    if (a.state === 'expired') return failure(410, 'this approval has expired');
    if (a.state !== 'pending') return failure(409, 'this approval was already decided');
    const size = (a.model as Obj | undefined)?.size_bytes ?? 0;
    Object.assign(a, { state, decided_by: user.username }, state === 'working' ? { total_bytes: size, done_bytes: 0 } : {});
    return ok(a);
  };
  // Deciding changes the recorder, so it takes a user who may change its settings.
  r.post('/v1/ai/approvals/:id/approve', decide('working'), 'system.settings.write');
  r.post('/v1/ai/approvals/:id/decline', decide('declined'), 'system.settings.write');

  r.get('/v1/ai/incidents', () => ok({ items: store().incidents, next_before: null }));
  r.get('/v1/ai/notification-decisions', () => ok({ items: store().decisions, next_before: null }));

  r.control('POST', '/__sim/ai/inbox', ({ body }) => {
    const s = store();
    const now = new Date().toISOString();
    for (const q of Array.isArray(body?.questions) ? body.questions.filter(isObj) : [])
      s.question({ id: s.nextId('q'), state: 'open', asked_at: now, choices: [], ...q });
    for (const a of Array.isArray(body?.approvals) ? body.approvals.filter(isObj) : [])
      s.ask({ id: s.nextId('ap'), state: 'pending', asked_at: now, expires_at: new Date(Date.now() + 3_600_000).toISOString(), model: {}, ...a });
    return ok({ waiting: s.waiting(), questions: [...s.questions.values()], approvals: [...s.approvals.values()] });
  });
  r.control('POST', '/__sim/ai/questions/:id', ({ params, body }) => {
    const q = store().questions.get(params.id);
    if (!q) return failure(404, 'no such question');
    Object.assign(q, body ?? {});
    return ok(q);
  });
  r.control('POST', '/__sim/ai/approvals/:id', ({ params, body }) => {
    const a = store().approvals.get(params.id);
    if (!a) return failure(404, 'no such approval');
    Object.assign(a, body ?? {});
    return ok(a);
  });
}
