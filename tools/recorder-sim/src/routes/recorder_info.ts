// The recorder's identity, network interfaces and update state, and the
// owner's offline password. Tests replace any of the answers through
// /__sim/recorder-info.
import type { Json } from '../http.js';
import { failure, ok, type Router } from '../router.js';

const isJson = (x: unknown): x is Json => typeof x === 'object' && x !== null && !Array.isArray(x);

export default function recorderInfo(r: Router): void {
  r.get('/v1/recorder/identity', ({ state }) => ok(state.recorderInfo.identity));
  r.get('/v1/recorder/network-info', ({ state }) => ok(state.recorderInfo.network));
  r.get('/v1/recorder/updates', ({ state }) => ok(state.recorderInfo.updates), 'recorder_config.manage');
  r.get('/v1/auth/devices', ({ state }) => ok(state.recorderInfo.devices));

  r.post('/v1/auth/offline-password', ({ state, body }) => {
    const info = state.recorderInfo;
    if (!info.devices.cloud_linked || !info.devices.offline_password_can_set) {
      return failure(409, 'this account cannot have an offline password');
    }
    const password = body?.password;
    if (typeof password !== 'string' || password.length < 8) return failure(400, 'the password needs at least 8 characters');
    info.offlinePassword = password;
    info.devices.offline_password_set = true;
    return ok({});
  });

  // {identity?, network?, updates?, devices?}: each replaces that answer (devices: the given fields).
  r.control('POST', '/__sim/recorder-info', ({ state, body }) => {
    const info = state.recorderInfo;
    if (isJson(body?.identity)) info.identity = body.identity;
    if (isJson(body?.network)) info.network = body.network;
    if (isJson(body?.updates)) info.updates = body.updates;
    if (isJson(body?.devices)) Object.assign(info.devices, body.devices);
    return ok({ devices: info.devices, offline_password: info.offlinePassword });
  });
}
