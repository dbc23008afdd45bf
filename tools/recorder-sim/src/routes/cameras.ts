// The cameras the signed-in user may see, with each one's health,
// capabilities (read, or asked of the camera again), running byte count and
// current picture.
import { bytesReceived, SNAPSHOT_JPEG, wireCamera, wireCapabilities } from '../fixtures/cameras.js';
import { seesCamera } from '../fixtures/users.js';
import { failure, ok, type Router, type SignedInContext } from '../router.js';
import { paged } from './lists.js';
import { recordedStill } from './playback.js';

/** The camera of the path, when this user may see it. */
export function visibleCamera({ state, user, params }: SignedInContext) {
  const camera = state.cameras.find((c) => c.id === params.camera);
  return camera && seesCamera(user, camera.id) ? camera : undefined;
}

const noSuchCamera = (ctx: SignedInContext) => failure(404, `no such camera: ${ctx.params.camera}`);

export default function cameras(r: Router): void {
  r.get('/v1/cameras', ({ state, user, req }) =>
    ok(paged(state.cameras.filter((c) => seesCamera(user, c.id)).map(wireCamera), req.query)),
  );

  r.get('/v1/cameras/:camera/health', (ctx) => {
    const camera = visibleCamera(ctx);
    return camera ? ok({ camera_id: camera.id, ...camera.health }) : noSuchCamera(ctx);
  });

  r.get('/v1/cameras/:camera/capabilities', (ctx) => {
    const camera = visibleCamera(ctx);
    return camera ? ok(wireCapabilities(camera)) : noSuchCamera(ctx);
  });

  // Asking the camera again what it can do needs it to answer.
  r.post('/v1/cameras/:camera/probe', (ctx) => {
    const camera = visibleCamera(ctx);
    if (!camera) return noSuchCamera(ctx);
    if (!camera.available) return failure(502, 'the camera did not answer');
    return ok(wireCapabilities(camera));
  }, 'camera.probe');

  r.get('/v1/cameras/:camera/stats', (ctx) => {
    const camera = visibleCamera(ctx);
    if (!camera) return noSuchCamera(ctx);
    return ok({ camera_id: camera.id, bytes_received: bytesReceived(camera), connected: camera.health.rtsp_state === 'connected' });
  });

  r.get('/v1/recorder/cameras/:camera/snapshot', (ctx) => {
    // A still of recorded footage, not of the current picture.
    if (ctx.req.query.has('at')) return recordedStill(ctx);
    const camera = visibleCamera(ctx);
    if (!camera) return noSuchCamera(ctx);
    if (!camera.available) return failure(503, 'the camera is offline');
    return { body: SNAPSHOT_JPEG, headers: { 'content-type': 'image/jpeg', 'cache-control': 'no-store' } };
  });
}
