// Investigations (the recorder's cases): the list, one case with its folder,
// new ones, changes, the folder's items and their order, and the review of
// those auto investigations opened. Downloads and the case chat are their own
// modules over the same cases.
import { rfc3339 } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';
import { items } from './lists.js';

const WRITE = 'case.write';
const MINUTE = 60_000;

export interface SimCaseItem {
  id: string;
  kind: string;
  camera_id?: string;
  from?: string;
  to?: string;
  text: string;
  caption?: string;
  crop?: unknown;
  every_seconds?: number;
  event?: { id: string; message?: string };
  has_footage?: boolean;
  held_bytes: number;
  added_by: { kind: string; name: string; id: string; on_behalf_of?: string };
  created_at: string;
}

export interface SimCase {
  id: string;
  title: string;
  state: 'open' | 'closed';
  origin: string;
  review?: string;
  category?: string;
  score?: number | null;
  summary: string;
  summary_by?: { kind: string; name: string; id: string; on_behalf_of?: string };
  held_bytes: number;
  camera_ids: string[];
  window_start?: string;
  window_end?: string;
  created_at: string;
  updated_at: string;
  closed_at?: string;
  reviewed_at?: string;
  opened_by: { kind: string; name: string; id: string; on_behalf_of?: string };
  reviewed_by?: { kind: string; name: string; id: string };
  items: SimCaseItem[];
  export?: SimCaseExport;
}

export interface SimCaseExport {
  id: string;
  state: 'building' | 'ready' | 'failed';
  progress: number;
  stage?: string;
  size_bytes?: number;
  sha256?: string;
  skipped: string[];
  error?: string;
  requested_by: string;
  created_at: string;
  ready_at?: string;
}

const ADMIN = { kind: 'user', name: 'Administrator', id: 'admin' };
const AUTO = { kind: 'ai', name: 'Assistant', id: 'ai', on_behalf_of: 'auto' };

function seedCases(now: number): SimCase[] {
  const at = (minutesAgo: number) => rfc3339(now - minutesAgo * MINUTE);
  const base = { summary: '', items: [], updated_at: at(5) };
  return [
    {
      ...base,
      id: 'case-shed',
      title: 'Shed door forced',
      state: 'open',
      origin: 'manual',
      held_bytes: 820_000_000,
      camera_ids: ['cam-front', 'cam-yard'],
      window_start: at(300),
      window_end: at(280),
      created_at: at(240),
      opened_by: ADMIN,
    },
    {
      ...base,
      id: 'case-auto',
      title: 'Person at the gate after dark',
      state: 'open',
      origin: 'auto',
      review: 'needs_review',
      category: 'person',
      score: 8,
      summary: 'Someone stood at the gate for four minutes.',
      held_bytes: 120_000_000,
      camera_ids: ['cam-drive'],
      window_start: at(60),
      window_end: at(56),
      created_at: at(50),
      opened_by: AUTO,
    },
    {
      ...base,
      id: 'case-old',
      title: 'Parcel taken',
      state: 'closed',
      origin: 'manual',
      held_bytes: 0,
      camera_ids: ['cam-front'],
      created_at: at(60 * 24 * 3),
      closed_at: at(60 * 24 * 2),
      opened_by: ADMIN,
    },
  ];
}

const casesOf = new WeakMap<SimState, SimCase[]>();

export function cases(state: SimState): SimCase[] {
  let list = casesOf.get(state);
  if (!list) casesOf.set(state, (list = seedCases(Date.now())));
  return list;
}

const summary = ({ items: folder, export: _built, ...rest }: SimCase) => ({ ...rest, item_count: folder.length });
const detail = (c: SimCase) => ({ ...summary(c), items: c.items, ...(c.export ? { export: c.export } : {}) });

export const findCase = (state: SimState, id: string) => cases(state).find((x) => x.id === id);

export default function casesRoutes(r: Router): void {
  r.get('/v1/cases', ({ state, req }) => {
    const want = req.query.get('state');
    const review = req.query.get('review');
    const shown = cases(state).filter((c) => (!want || c.state === want) && (!review || c.review === review));
    return ok(items(shown.map(summary)));
  });

  r.get('/v1/cases/:id', ({ state, params }) => {
    const c = cases(state).find((x) => x.id === params.id);
    return c ? ok(detail(c)) : failure(404, 'no such case');
  });

  r.post('/v1/cases', ({ state, body, user }) => {
    const title = typeof body?.title === 'string' ? body.title.trim() : '';
    if (!title || title.length > 120) return failure(400, 'a case needs a title of at most 120 characters');
    const now = rfc3339(Date.now());
    const made: SimCase = {
      id: newId(state, 'case'),
      title,
      state: 'open',
      origin: 'manual',
      summary: '',
      held_bytes: 0,
      camera_ids: [],
      created_at: now,
      updated_at: now,
      opened_by: { kind: 'user', name: user.display_name, id: user.username },
      items: [],
    };
    const eventId = typeof body?.event_id === 'string' ? body.event_id : null;
    if (eventId) {
      const event = state.events.find((e) => e.id === eventId);
      if (!event) return failure(404, `no such event: ${eventId}`);
      made.camera_ids = [event.camera_id];
      made.items.push({
        id: newId(state, 'item'),
        kind: 'event',
        camera_id: event.camera_id,
        from: event.occurred_at,
        text: '',
        event: { id: event.id },
        held_bytes: 0,
        added_by: made.opened_by,
        created_at: now,
      });
    }
    cases(state).unshift(made);
    return ok(detail(made));
  }, WRITE);

  r.patch('/v1/cases/:id', ({ state, params, body }) => {
    const c = cases(state).find((x) => x.id === params.id);
    if (!c) return failure(404, 'no such case');
    if (typeof body?.title === 'string') c.title = body.title.trim();
    if (body?.state === 'open' || body?.state === 'closed') c.state = body.state;
    if (body?.state === 'closed') c.closed_at = rfc3339(Date.now());
    if (typeof body?.summary === 'string') Object.assign(c, { summary: body.summary, summary_by: undefined });
    if (typeof body?.window_start === 'string' && typeof body?.window_end === 'string') {
      if (!(Date.parse(body.window_end) > Date.parse(body.window_start))) return failure(400, 'window_end must be after window_start');
      Object.assign(c, { window_start: body.window_start, window_end: body.window_end });
    }
    c.updated_at = rfc3339(Date.now());
    return ok(detail(c));
  }, WRITE);

  r.delete('/v1/cases/:id', ({ state, params }) => {
    const list = cases(state);
    const at = list.findIndex((x) => x.id === params.id);
    if (at < 0) return failure(404, 'no such case');
    list.splice(at, 1);
    return ok({});
  }, WRITE);

  r.post('/v1/cases/:id/items', ({ state, params, body, user }) => {
    const c = cases(state).find((x) => x.id === params.id);
    if (!c) return failure(404, 'no such case');
    const kind = typeof body?.kind === 'string' ? body.kind : '';
    if (!['clip', 'snapshot', 'event', 'note'].includes(kind)) return failure(400, 'kind must be clip, snapshot, event or note');
    const text = (key: string) => (typeof body?.[key] === 'string' ? (body[key] as string) : undefined);
    const now = Date.now();
    for (const key of ['from', 'to']) {
      const at = text(key);
      if (at !== undefined && Number.isNaN(Date.parse(at))) return failure(400, `${key} is not a time`);
      if (at !== undefined && Date.parse(at) > now) return failure(400, `${key} lies in the future`);
    }
    const item: SimCaseItem = {
      id: newId(state, 'item'),
      kind,
      camera_id: text('camera_id'),
      from: text('from'),
      to: text('to'),
      text: text('text') ?? '',
      caption: text('caption'),
      crop: body?.crop,
      every_seconds: typeof body?.every_seconds === 'number' ? body.every_seconds : undefined,
      event: text('event_id') ? { id: text('event_id')! } : undefined,
      has_footage: kind === 'clip' || kind === 'snapshot',
      held_bytes: 0,
      added_by: { kind: 'user', name: user.display_name, id: user.username },
      created_at: rfc3339(now),
    };
    c.items.push(item);
    if (item.camera_id && !c.camera_ids.includes(item.camera_id)) c.camera_ids.push(item.camera_id);
    c.updated_at = rfc3339(now);
    return ok(item);
  }, WRITE);

  r.patch('/v1/cases/:id/items/:item', ({ state, params, body }) => {
    const item = cases(state).find((x) => x.id === params.id)?.items.find((i) => i.id === params.item);
    if (!item) return failure(404, 'no such item');
    if (typeof body?.caption === 'string') item.caption = body.caption;
    if (typeof body?.text === 'string' && item.kind === 'note') item.text = body.text;
    return ok(item);
  }, WRITE);

  r.delete('/v1/cases/:id/items/:item', ({ state, params }) => {
    const c = findCase(state, params.id);
    const at = c ? c.items.findIndex((i) => i.id === params.item) : -1;
    if (!c || at < 0) return failure(404, 'no such item');
    c.items.splice(at, 1);
    c.updated_at = rfc3339(Date.now());
    return ok({});
  }, WRITE);

  // The whole order: every item named once.
  r.put('/v1/cases/:id/items/order', ({ state, params, body }) => {
    const c = findCase(state, params.id);
    if (!c) return failure(404, 'no such case');
    const ids = Array.isArray(body?.ids) ? body.ids.map(String) : null;
    const known = new Set(c.items.map((i) => i.id));
    if (!ids || ids.length !== known.size || new Set(ids).size !== ids.length || !ids.every((id) => known.has(id)))
      return failure(400, 'ids must name every item of the case once');
    c.items.sort((a, b) => ids.indexOf(a.id) - ids.indexOf(b.id));
    c.updated_at = rfc3339(Date.now());
    return ok({});
  }, WRITE);

  r.post('/v1/cases/:id/review', ({ state, params, body, user }) => {
    const c = cases(state).find((x) => x.id === params.id);
    if (!c) return failure(404, 'no such case');
    if (c.origin !== 'auto' || c.review !== 'needs_review') return failure(409, 'this case is not waiting for review');
    if (body?.decision !== 'confirm' && body?.decision !== 'dismiss') return failure(400, 'decision must be confirm or dismiss');
    c.review = body.decision === 'confirm' ? 'confirmed' : 'dismissed';
    if (body.decision === 'dismiss') Object.assign(c, { state: 'closed', closed_at: rfc3339(Date.now()), held_bytes: 0 });
    c.reviewed_at = rfc3339(Date.now());
    c.reviewed_by = { kind: 'user', name: user.display_name, id: user.username };
    return ok(detail(c));
  }, WRITE);
}
