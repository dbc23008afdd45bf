// The doorbell conversation of each camera with a speaker: started by the
// console or by a test, followed with lines a test adds, and ended by either.
// The conversation lives on its event, so it stays readable once ended.
// POST /__sim/doorbell {camera, start?, line?: {by, text}, end?: reason}.
import { newEvent, type SimEvent } from '../fixtures/events.js';
import { failure, ok, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';
import { visibleCamera } from './cameras.js';

const byState = new WeakMap<SimState, Map<string, SimEvent>>();
const activeOf = (state: SimState) => {
  let m = byState.get(state);
  if (!m) byState.set(state, (m = new Map()));
  return m;
};

function start(state: SimState, camera: string, by: string): SimEvent {
  const now = new Date().toISOString();
  const event = newEvent(newId(state, 'ev'), {
    camera_id: camera,
    type_id: 'doorbell',
    occurred_at: now,
    conversation: { state: 'active', started_by: by, started_at: now, lines: [] },
  });
  state.events.unshift(event);
  activeOf(state).set(camera, event);
  return event;
}

function end(state: SimState, camera: string, reason: string): boolean {
  const event = activeOf(state).get(camera);
  if (!event?.conversation) return false;
  Object.assign(event.conversation, { state: 'ended', ended: reason, ended_at: new Date().toISOString() });
  activeOf(state).delete(camera);
  return true;
}

function wire(state: SimState, camera: { id: string; has_audio: boolean }) {
  const event = activeOf(state).get(camera.id);
  if (!camera.has_audio) return { available: false, reason: null, active: false, event_id: null, conversation: null };
  if (event) return { available: false, reason: 'A conversation is already going on.', active: true, event_id: event.id, conversation: event.conversation };
  return { available: true, reason: null, active: false, event_id: null, conversation: null };
}

export default function doorbell(r: Router): void {
  r.get('/v1/cameras/:camera/conversation', (ctx) => {
    const camera = visibleCamera(ctx);
    return camera ? ok(wire(ctx.state, camera)) : failure(404, `no such camera: ${ctx.params.camera}`);
  });
  r.post('/v1/cameras/:camera/conversation', (ctx) => {
    const camera = visibleCamera(ctx);
    if (!camera) return failure(404, `no such camera: ${ctx.params.camera}`);
    if (!wire(ctx.state, camera).available) return failure(409, 'a conversation cannot start now');
    start(ctx.state, camera.id, 'operator');
    return ok(wire(ctx.state, camera));
  });
  r.delete('/v1/cameras/:camera/conversation', (ctx) => {
    const camera = visibleCamera(ctx);
    if (!camera || !end(ctx.state, camera.id, 'stopped')) return failure(404, 'no conversation');
    return ok({});
  });
  r.control('POST', '/__sim/doorbell', ({ state, body }) => {
    const camera = typeof body?.camera === 'string' ? body.camera : '';
    if (body?.start) start(state, camera, 'doorbell');
    const line = body?.line as { by?: string; text?: string } | undefined;
    const event = activeOf(state).get(camera);
    if (line && event?.conversation) event.conversation.lines.push({ at: new Date().toISOString(), by: line.by ?? 'visitor', text: line.text ?? '' });
    if (typeof body?.end === 'string') end(state, camera, body.end);
    return ok({ active: activeOf(state).has(camera) });
  });
}
