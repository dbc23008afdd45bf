// The recorder's own RTSP addresses of a camera, for other players.
import { failure, ok, type Router } from '../router.js';
import { visibleCamera } from './cameras.js';

export default function streamAddresses(r: Router): void {
  r.get('/v1/cameras/:camera/stream-addresses', (ctx) => {
    const camera = visibleCamera(ctx);
    if (!camera) return failure(404, `no such camera: ${ctx.params.camera}`);
    const base = `rtsp://192.0.2.2:8554/${camera.name}`;
    return ok({
      rtsp: {
        available: camera.available,
        main: base,
        low: camera.sub_stream ? `${base}_low` : undefined,
        needs_credentials: false,
        encrypted: false,
        host_source: 'interfaces',
        other_hosts: ['fd00::2'],
      },
    });
  }, 'camera.update');
}
