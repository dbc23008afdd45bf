// The recorder's identity, network interfaces and update state, and the
// owner's offline password. Tests replace any of the answers through
// /__sim/recorder-info.
import type { Json } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import type { SimState } from '../state.js';

const isJson = (x: unknown): x is Json => typeof x === 'object' && x !== null && !Array.isArray(x);

export default function recorderInfo(r: Router): void {
  r.get('/v1/recorder/identity', ({ state }) => ok(state.recorderInfo.identity));
  r.get('/v1/recorder/network-info', ({ state }) => ok(state.recorderInfo.network));
  r.get('/v1/recorder/updates', ({ state }) => ok(state.recorderInfo.updates), 'recorder_config.manage');
  // How the signed-in user may sign in: offline passwords matter only to account-linked recorders.
  r.get('/v1/auth/devices', ({ state, user }) => ok(signInDevices(state, user.username)));

  r.post('/v1/auth/offline-password', ({ state, body }) => {
    const info = state.recorderInfo;
    const devices = signInDevices(state, '');
    if (!devices.cloud_linked || !devices.offline_password_can_set) {
      return failure(409, 'this account cannot have an offline password');
    }
    const password = body?.password;
    if (typeof password !== 'string' || password.length < 8) return failure(400, 'the password needs at least 8 characters');
    info.offlinePassword = password;
    return ok({});
  });

  // {identity?, network?, updates?, devices?}: each replaces that answer (devices: sets the given fields).
  r.control('POST', '/__sim/recorder-info', ({ state, body }) => {
    const info = state.recorderInfo;
    if (isJson(body?.identity)) info.identity = body.identity;
    if (isJson(body?.network)) info.network = body.network;
    if (isJson(body?.updates)) info.updates = body.updates;
    if (isJson(body?.devices)) Object.assign(info.devices, body.devices);
    return ok({ devices: info.devices, offline_password: info.offlinePassword });
  });
}

function signInDevices(state: SimState, username: string) {
  return {
    devices: [],
    cloud_linked: state.paired,
    offline_password_can_set: state.paired,
    offline_password_set: state.recorderInfo.offlinePassword !== null,
    username,
    ...state.recorderInfo.devices,
  };
}
