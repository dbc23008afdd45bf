// Recording rules (recording policies) and which of a camera's streams are
// its full and its low quality (a camera's rule is set by its PATCH, in
// camera_changes.ts).
import { ok, failure, type Router } from '../router.js';
import { newId } from '../state.js';
import { paged } from './lists.js';
import { visibleCamera } from './cameras.js';

const WRITE = 'system.settings.write';

export default function recording(r: Router): void {
  r.get('/v1/recording-policies', ({ state, req }) => ok(paged(state.storage.policies, req.query)));

  r.post('/v1/recording-policies', ({ state, body }) => {
    if (typeof body?.name !== 'string' || !body.name.trim()) return failure(400, 'name is required');
    if (typeof body.retention_duration !== 'number') return failure(400, 'retention_duration is required');
    const policy = {
      id: newId(state, 'pol'),
      name: body.name,
      mode: typeof body.mode === 'string' ? body.mode : 'continuous',
      enabled: body.enabled !== false,
      retention_duration: body.retention_duration,
      event_quality: (body.event_quality ?? null) as never,
    };
    state.storage.policies.push(policy);
    return ok(policy);
  }, WRITE);

  r.patch('/v1/recording-policies/:id', ({ state, params, body }) => {
    const policy = state.storage.policies.find((p) => p.id === params.id);
    if (!policy) return failure(404, `no such recording policy: ${params.id}`);
    if (typeof body?.name === 'string') policy.name = body.name;
    if (typeof body?.retention_duration === 'number') policy.retention_duration = body.retention_duration;
    if (body && 'event_quality' in body) policy.event_quality = (body.event_quality ?? null) as never;
    return ok(policy);
  }, WRITE);

  r.delete('/v1/recording-policies/:id', ({ state, params }) => {
    if (state.cameras.some((c) => c.recording_policy_id === params.id)) return failure(409, 'a camera uses this rule');
    state.storage.policies = state.storage.policies.filter((p) => p.id !== params.id);
    return ok({});
  }, WRITE);

  r.get('/v1/cameras/:camera/streams', (ctx) => {
    const streams = ctx.state.storage.streams.get(ctx.params.camera);
    return visibleCamera(ctx) && streams ? ok(streams) : failure(404, `no such camera: ${ctx.params.camera}`);
  });

  r.put('/v1/cameras/:camera/streams', (ctx) => {
    const streams = ctx.state.storage.streams.get(ctx.params.camera);
    if (!visibleCamera(ctx) || !streams) return failure(404, `no such camera: ${ctx.params.camera}`);
    for (const key of ['full_stream_token', 'low_stream_token'] as const) {
      const token = ctx.body?.[key];
      if (typeof token !== 'string') continue;
      if (token && !streams.streams.some((s) => s.token === token && s.available)) return failure(400, `no such stream: ${token}`);
      streams[key] = token;
    }
    if (streams.full_stream_token && streams.full_stream_token === streams.low_stream_token) return failure(400, 'one stream cannot be both');
    return ok(streams);
  }, 'camera.update');
}
