// ONVIF cameras on the recorder's network: the probe, the cached answer of
// the last one, and adopting a found device as a camera.
import { failure, ok, type Router } from '../router.js';
import type { SimState } from '../state.js';
import { addCamera } from './camera_changes.js';

const NAME = /^[a-z0-9_-]+$/;

const wireDevices = (state: SimState) => ({ items: state.devices });

export default function discovery(r: Router): void {
  r.post('/v1/discovery/probe', ({ state }) => ok(wireDevices(state)), 'camera.update');

  r.get('/v1/discovery/cameras', ({ state }) => ok(wireDevices(state)), 'camera.update');

  r.post('/v1/discovery/adopt', ({ state, body }) => {
    const device = state.devices.find((d) => d.endpoint_reference === body?.endpoint_reference);
    if (!device) return failure(404, 'no such device was found');
    if (device.matched_camera_id) return failure(409, 'the device is already a camera');
    const name = typeof body?.name === 'string' ? body.name : '';
    if (!NAME.test(name)) return failure(400, 'the name may hold only lowercase letters, digits, dashes and underscores');
    if (state.cameras.some((c) => c.name === name)) return failure(409, `a camera named ${name} exists already`);
    const id = addCamera(state, name, new URL(device.xaddr).hostname, 'onvif');
    device.matched_camera_id = id;
    return ok({ id, name });
  }, 'camera.update');
}
