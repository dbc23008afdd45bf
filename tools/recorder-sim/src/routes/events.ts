// Camera events: the list with its filters, acknowledging, and the event
// stream. Tests push new events with POST /__sim/events
// ({camera_id?, type_id?, severity?, label?, occurred_at?, recognised?,
// best_snapshot_url?, count?, every_ms?}); each goes to the list, in time
// order, and to every open stream. POST /__sim/events/switches
// {ignore_before} makes the list ignore its upper time bound, as a recorder
// that does not know the parameter would.
import type { ServerResponse } from 'node:http';
import { newEvent, type SimEvent } from '../fixtures/events.js';
import { seesCamera, type SimUser } from '../fixtures/users.js';
import { failure, ok, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';
import { items } from './lists.js';

const text = (value: unknown, fallback: string | null) => (typeof value === 'string' ? value : fallback);
const plateText = (plate: unknown) => (typeof plate === 'string' ? plate.toUpperCase().replace(/[^A-Z0-9]/g, '') : '');

function recognises(event: SimEvent, profileId: string | null, plate: string | null): boolean {
  const faces = event.recognised?.faces ?? [];
  const vehicle = event.recognised?.vehicle;
  if (profileId && !faces.some((f) => f.profile_id === profileId) && vehicle?.profile_id !== profileId) return false;
  return !plate || (vehicle != null && plateText(vehicle.plate) === plateText(plate));
}

function listed(state: SimState, user: SimUser, query: URLSearchParams): SimEvent[] {
  const limit = Math.min(500, Math.max(1, Number(query.get('items_per_page') ?? 50) || 50));
  // One camera, or several joined with commas.
  const cameras = query.get('camera_id')?.split(',').filter(Boolean) ?? [];
  const from = query.has('from') ? Date.parse(query.get('from')!) : -Infinity;
  // Both bounds are inclusive: a console pages back by asking again up to the
  // last event it lists, so the others of that millisecond come in the next page.
  const to = query.has('to') && !state.eventSwitches.ignoreBefore ? Date.parse(query.get('to')!) : Infinity;
  const alerts = query.get('alerts') === 'true';
  const profileId = query.get('profile_id');
  const plate = query.get('plate');
  return state.events
    .filter((e) => {
      const at = Date.parse(e.occurred_at);
      return (
        seesCamera(user, e.camera_id) &&
        (cameras.length === 0 || cameras.includes(e.camera_id)) &&
        at >= from &&
        at <= to &&
        (!alerts || e.severity === 'critical') &&
        recognises(e, profileId, plate)
      );
    })
    .slice(0, limit);
}

function acknowledge(event: SimEvent, username: string): void {
  event.acknowledged_at ??= new Date().toISOString();
  event.acknowledged_by ??= username;
}

/** Adds events and keeps the list newest first, as the recorder answers it. */
function add(state: SimState, made: SimEvent[]): void {
  state.events.push(...made);
  state.events.sort((a, b) => Date.parse(b.occurred_at) - Date.parse(a.occurred_at));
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

  // One event, or `count` of them `every_ms` apart going back from `occurred_at` (default now).
  r.control('POST', '/__sim/events', ({ state, body }) => {
    const fields = body ?? {};
    const count = Math.max(1, Math.min(100_000, Number(fields.count ?? 1) || 1));
    // 0 puts them all in one millisecond, as a burst of detections can be.
    const every = Number.isFinite(Number(fields.every_ms ?? 1000)) ? Math.max(0, Number(fields.every_ms ?? 1000)) : 1000;
    const newest = Date.parse(text(fields.occurred_at, '') ?? '') || Date.now();
    const made: SimEvent[] = [];
    for (let i = 0; i < count; i++) {
      const event = newEvent(newId(state, 'ev'), {
        camera_id: text(fields.camera_id, state.cameras[0]?.id ?? 'cam')!,
        type_id: text(fields.type_id, 'person')!,
        severity: text(fields.severity, 'info')!,
        label: text(fields.label, null),
        occurred_at: new Date(newest - i * every).toISOString(),
        ...(fields.recognised !== undefined ? { recognised: fields.recognised as SimEvent['recognised'] } : {}),
        ...(typeof fields.best_snapshot_url === 'string' ? { best_snapshot_url: fields.best_snapshot_url } : {}),
      });
      made.push(event);
    }
    add(state, made);
    const message = `data: ${JSON.stringify(made[0])}\n\n`;
    for (const stream of streams) stream.write(message);
    return ok({ event: made[0], count: made.length, streams: streams.size });
  });

  r.control('POST', '/__sim/events/switches', ({ state, body }) => {
    state.eventSwitches.ignoreBefore = body?.ignore_before === true;
    return ok(state.eventSwitches);
  });
}
