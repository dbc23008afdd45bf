// Adding a camera by its stream address, its stored sign-in, renaming, the
// event channel and the recording rule, reboot and removal.
import { cameraDefaults } from '../fixtures/cameras.js';
import { failure, ok, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';
import { visibleCamera } from './cameras.js';

const NAME = /^[a-z0-9_-]+$/;
const RTSP_HOST = /^rtsps?:\/\/(\[[^\]]*\]|[^:/?#@]+)/i;

/** A new camera, connected and starting to record; answers its id. */
export function addCamera(state: SimState, name: string, host: string, eventChannel: string): string {
  const id = newId(state, 'cam');
  state.cameras.push({
    ...cameraDefaults(Date.now()),
    id,
    name,
    host,
    recording_policy_id: null,
    event_channel: eventChannel,
    sub_stream: eventChannel !== '',
    health: { rtsp_state: 'connected', recording_state: 'starting', last_error: '' },
  });
  return id;
}

export default function cameraChanges(r: Router): void {
  r.post('/v1/cameras', ({ state, body }) => {
    const name = typeof body?.name === 'string' ? body.name : '';
    const source = typeof body?.source_url === 'string' ? body.source_url : '';
    if (!NAME.test(name)) return failure(400, 'the name may hold only lowercase letters, digits, dashes and underscores');
    const host = RTSP_HOST.exec(source)?.[1];
    if (!host) return failure(400, 'source_url must be an rtsp:// or rtsps:// address without a sign-in');
    if (state.cameras.some((c) => c.name === name)) return failure(409, `a camera named ${name} exists already`);
    const id = addCamera(state, name, host, '');
    return ok({ id, name });
  }, 'camera.update');

  r.put('/v1/cameras/:camera/credentials', (ctx) => {
    if (!visibleCamera(ctx)) return failure(404, `no such camera: ${ctx.params.camera}`);
    if (typeof ctx.body?.rtsp_username !== 'string') return failure(400, 'rtsp_username is required');
    return ok({ ok: true });
  }, 'camera.update');

  // One route for every field a camera's PATCH may change: its shown name, its event channel and its recording rule.
  r.patch('/v1/cameras/:camera', (ctx) => {
    const camera = visibleCamera(ctx);
    if (!camera) return failure(404, `no such camera: ${ctx.params.camera}`);
    const { display_name, event_channel, recording_policy_id } = ctx.body ?? {};
    if (typeof recording_policy_id === 'string' && !ctx.state.storage.policies.some((p) => p.id === recording_policy_id))
      return failure(400, `no such recording policy: ${recording_policy_id}`);
    if (typeof display_name === 'string') camera.display_name = display_name.trim() || null;
    if (typeof event_channel === 'string') camera.event_channel = event_channel;
    if (typeof recording_policy_id === 'string') camera.recording_policy_id = recording_policy_id;
    return ok({
      id: camera.id,
      name: camera.name,
      display_name: camera.display_name,
      event_channel: camera.event_channel,
      recording_policy_id: camera.recording_policy_id,
    });
  }, 'camera.update');

  r.post('/v1/cameras/:camera/reboot', (ctx) =>
    visibleCamera(ctx) ? ok({ ok: true }) : failure(404, `no such camera: ${ctx.params.camera}`), 'camera.reboot');

  r.delete('/v1/cameras/:camera', (ctx) => {
    const camera = visibleCamera(ctx);
    if (!camera) return failure(404, `no such camera: ${ctx.params.camera}`);
    ctx.state.cameras = ctx.state.cameras.filter((c) => c !== camera);
    for (const d of ctx.state.devices) if (d.matched_camera_id === camera.id) d.matched_camera_id = null;
    return ok({ ok: true });
  }, 'camera.update');
}
