// Camera events: the list with its filters, acknowledging, and the event
// stream. Tests push new events with POST /__sim/events
// ({camera_id?, type_id?, severity?, label?}); each goes to the list and to
// every open stream.
import type { ServerResponse } from 'node:http';
import { newEvent, type SimEvent } from '../fixtures/events.js';
import { seesCamera, type SimUser } from '../fixtures/users.js';
import { failure, ok, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';
import { items } from './lists.js';

const text = (value: unknown, fallback: string | null) => (typeof value === 'string' ? value : fallback);

function listed(state: SimState, user: SimUser, query: URLSearchParams): SimEvent[] {
  const limit = Math.min(500, Math.max(1, Number(query.get('items_per_page') ?? 50) || 50));
  const camera = query.get('camera_id');
  const from = query.has('from') ? Date.parse(query.get('from')!) : -Infinity;
  const to = query.has('to') ? Date.parse(query.get('to')!) : Infinity;
  const alerts = query.get('alerts') === 'true';
  return state.events
    .filter((e) => {
      const at = Date.parse(e.occurred_at);
      return (
        seesCamera(user, e.camera_id) &&
        (!camera || e.camera_id === camera) &&
        at >= from &&
        at < to &&
        (!alerts || e.severity === 'critical')
      );
    })
    .slice(0, limit);
}

function acknowledge(event: SimEvent, username: string): void {
  event.acknowledged_at ??= new Date().toISOString();
  event.acknowledged_by ??= username;
}

export default function events(r: Router): void {
  const streams = new Set<ServerResponse>();
  r.onReset(() => {
    for (const stream of streams) stream.destroy();
    streams.clear();
  });

  r.get('/v1/events', ({ state, user, req }) => ok(items(listed(state, user, req.query))));

  r.post('/v1/events/acknowledge-all', ({ state, user }) => {
    for (const event of state.events) if (seesCamera(user, event.camera_id)) acknowledge(event, user.username);
    return ok({});
  });

  r.post('/v1/events/:event/acknowledge', ({ state, user, params }) => {
    const event = state.events.find((e) => e.id === params.event && seesCamera(user, e.camera_id));
    if (!event) return failure(404, `no such event: ${params.event}`);
    acknowledge(event, user.username);
    return ok(event);
  });

  r.get('/v1/events/stream', ({ req, res }) => {
    res.writeHead(200, { 'content-type': 'text/event-stream', 'cache-control': 'no-store', connection: 'keep-alive' });
    res.write(': connected\n\n');
    streams.add(res);
    const close = () => streams.delete(res);
    req.raw.on('close', close);
    res.on('error', close);
  });

  r.control('POST', '/__sim/events', ({ state, body }) => {
    const fields = body ?? {};
    const event = newEvent(newId(state, 'ev'), {
      camera_id: text(fields.camera_id, state.cameras[0]?.id ?? 'cam')!,
      type_id: text(fields.type_id, 'person')!,
      severity: text(fields.severity, 'info')!,
      label: text(fields.label, null),
      occurred_at: new Date().toISOString(),
    });
    state.events.unshift(event);
    const message = `data: ${JSON.stringify(event)}\n\n`;
    for (const stream of streams) stream.write(message);
    return ok({ event, streams: streams.size });
  });
}
