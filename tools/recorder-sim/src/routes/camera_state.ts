// The cameras' connection states as tests change them, so that the
// console's summaries can be followed through cameras going down and back.
import { failure, ok, type Router } from '../router.js';

const STATES = ['connected', 'reconnecting', 'failed'];

export default function cameraState(r: Router): void {
  // {rtsp_state, id?}: one camera, or every camera when no id is given.
  r.control('POST', '/__sim/camera-state', ({ state, body }) => {
    const rtsp = body?.rtsp_state;
    if (typeof rtsp !== 'string' || !STATES.includes(rtsp)) return failure(400, `rtsp_state is one of ${STATES.join(', ')}`);
    const chosen = typeof body?.id === 'string' ? state.cameras.filter((c) => c.id === body.id) : state.cameras;
    if (chosen.length === 0) return failure(404, 'no such camera');
    for (const camera of chosen) camera.health.rtsp_state = rtsp;
    return ok(state.cameras.map((c) => ({ id: c.id, rtsp_state: c.health.rtsp_state })));
  });
}
