// Wall screens: a screen asks to be paired and shows a code, a signed-in
// user approves the code, and the screen then signs in by signing the
// recorder's challenge with its own key. The signature is checked with
// Node's crypto over the exact text, DER-encoded as the screen sends it.
import { createPublicKey, randomBytes, verify } from 'node:crypto';
import { permissionsFor, type SimUser } from '../fixtures/users.js';
import { rfc3339 } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import type { SimState } from '../state.js';
import { items } from './lists.js';

/** A pairing request lives this long unless a test sets another `expires_at`. */
const REQUEST_MS = 10 * 60_000;

interface PairingRequest {
  request_id: string;
  code: string;
  name: string;
  public_key: string;
  expires_at: string;
  status: 'pending' | 'approved' | 'expired';
  device_id: string;
}

interface WallScreen {
  id: string;
  name: string;
  camera_ids: string[];
  last_seen_at: string | null;
  public_key: string;
}

/** What the next pairing requests answer: `expires_at` given as is (null leaves it out). */
interface PairingScript {
  expires_at?: string | null;
  /** Leaves `device_id` out of the approval, so the screen uses its request id. */
  omit_device_id?: boolean;
  /** Device sign-ins are refused as unauthorized, whatever they sign (a recorder that reset its keys). */
  refuse_login?: boolean;
}

const screenUser = (screen: WallScreen): SimUser => ({
  id: `screen:${screen.id}`,
  username: '',
  password: randomBytes(24).toString('hex'),
  display_name: screen.name,
  role: 'screen',
  camera_scope: 'listed',
  camera_ids: screen.camera_ids,
  permissions: permissionsFor('viewer'),
  must_change_password: false,
  is_active: true,
  last_login_at: '',
});

const wire = ({ public_key: _, ...screen }: WallScreen) => screen;

export default function devicesPairing(r: Router): void {
  let requests: PairingRequest[] = [];
  let screens: WallScreen[] = [];
  const nonces = new Map<string, string>();
  let script: PairingScript = {};
  let next = 1;
  r.onReset(() => {
    requests = [];
    screens = [];
    nonces.clear();
    script = {};
    next = 1;
  });
  const dropScreenUser = (state: SimState, id: string) => {
    state.users = state.users.filter((u) => u.id !== `screen:${id}`);
  };

  r.anonymous('POST', '/v1/screens/requests', ({ body }) => {
    if (typeof body?.public_key !== 'string' || !body.public_key) return failure(400, 'public_key is required');
    const n = next++;
    const request: PairingRequest = {
      request_id: `pr-${n}`,
      code: String(100_000 + ((n * 271_829) % 900_000)),
      name: typeof body.name === 'string' ? body.name : '',
      public_key: body.public_key,
      expires_at: rfc3339(Date.now() + REQUEST_MS),
      status: 'pending',
      device_id: '',
    };
    requests.push(request);
    const answer: Record<string, unknown> = { request_id: request.request_id, code: request.code, expires_at: request.expires_at };
    if (script.expires_at === null) delete answer.expires_at;
    else if (script.expires_at !== undefined) answer.expires_at = script.expires_at;
    return ok(answer);
  });

  r.anonymous('GET', '/v1/screens/requests/:id', ({ params }) => {
    const request = requests.find((q) => q.request_id === params.id);
    if (!request) return failure(404, 'no such pairing request');
    if (request.status === 'pending' && Date.parse(request.expires_at) < Date.now()) request.status = 'expired';
    const answer: Record<string, unknown> = { status: request.status };
    if (request.status === 'approved' && !script.omit_device_id) answer.device_id = request.device_id;
    return ok(answer);
  });

  r.post(
    '/v1/screens/requests/approve',
    ({ state, body }) => {
      const code = typeof body?.code === 'string' ? body.code : '';
      const request = requests.find((q) => q.code === code && q.status === 'pending');
      if (!request) return failure(404, 'no pairing request has this code');
      const cameraIds = Array.isArray(body?.camera_ids) ? body.camera_ids.filter((id): id is string => typeof id === 'string') : [];
      if (!cameraIds.length) return failure(400, 'choose at least one camera');
      const name = typeof body?.name === 'string' && body.name.trim() ? body.name.trim() : request.name || 'Screen';
      // Without a device id in the approval the screen goes on as its request id.
      const id = script.omit_device_id ? request.request_id : `scr-${next++}`;
      const screen: WallScreen = { id, name, camera_ids: cameraIds, last_seen_at: null, public_key: request.public_key };
      screens.push(screen);
      state.users.push(screenUser(screen));
      request.status = 'approved';
      request.device_id = id;
      return ok(wire(screen));
    },
    'user.create',
  );

  r.get('/v1/screens', () => ok(items(screens.map(wire))), 'user.create');

  r.patch(
    '/v1/screens/:id',
    ({ state, params, body }) => {
      const screen = screens.find((s) => s.id === params.id);
      if (!screen) return failure(404, 'no such screen');
      if (typeof body?.name === 'string' && body.name.trim()) screen.name = body.name.trim();
      if (Array.isArray(body?.camera_ids)) screen.camera_ids = body.camera_ids.filter((id): id is string => typeof id === 'string');
      dropScreenUser(state, screen.id);
      state.users.push(screenUser(screen));
      return ok(wire(screen));
    },
    'user.create',
  );

  r.delete(
    '/v1/screens/:id',
    ({ state, params }) => {
      const before = screens.length;
      screens = screens.filter((s) => s.id !== params.id);
      if (screens.length === before) return failure(404, 'no such screen');
      dropScreenUser(state, params.id);
      return ok({ ok: true });
    },
    'user.create',
  );

  r.anonymous('POST', '/v1/auth/device-challenge', ({ body }) => {
    const deviceId = typeof body?.device_id === 'string' ? body.device_id : '';
    if (!screens.some((s) => s.id === deviceId)) return failure(401, 'unknown device');
    const nonce = randomBytes(16).toString('hex');
    nonces.set(deviceId, nonce);
    return ok({ nonce });
  });

  r.anonymous('POST', '/v1/auth/device-login', ({ state, body }) => {
    if (script.refuse_login) return failure(401, 'sign in again');
    const deviceId = typeof body?.device_id === 'string' ? body.device_id : '';
    const screen = screens.find((s) => s.id === deviceId);
    const nonce = nonces.get(deviceId);
    if (!screen || !nonce || body?.nonce !== nonce || typeof body.signature !== 'string') return failure(401, 'sign in again');
    nonces.delete(deviceId);
    const text = `torvena-device-login/1|${state.identity.recorder_id}|${deviceId}|${nonce}`;
    if (!signatureHolds(screen.public_key, text, body.signature)) return failure(401, 'the signature does not match');
    const user = state.users.find((u) => u.id === `screen:${screen.id}`);
    if (!user) return failure(401, 'sign in again');
    screen.last_seen_at = rfc3339(Date.now());
    const session = state.sessions.grant(user.id);
    return ok({ access_token: session.token, expires_at: rfc3339(session.expiresAt), user: { username: screen.name, role: 'screen' } });
  });

  // {expires_at?, omit_device_id?, refuse_login?}: how the next pairing requests, approvals and sign-ins answer.
  r.control('POST', '/__sim/pairing', ({ body }) => {
    script = { ...script, ...(body ?? {}) } as PairingScript;
    return ok(script);
  });

  // The preferences of a screen's own account (its saved views and tours), as its owner would have set them.
  r.control('POST', '/__sim/screens/:id/prefs', ({ state, params, body }) => {
    if (!screens.some((s) => s.id === params.id)) return failure(404, 'no such screen');
    state.prefs.set(`screen:${params.id}`, body ?? {});
    return ok(body ?? {});
  });

  // The pairing requests so far, codes included, for a test to approve one.
  r.control('GET', '/__sim/pairing', () => ok({ requests: requests.map(({ public_key: _, ...q }) => q), screens: screens.map(wire) }));
}

function signatureHolds(publicKey: string, text: string, signature: string): boolean {
  try {
    const key = createPublicKey({ key: Buffer.from(publicKey, 'base64'), format: 'der', type: 'spki' });
    return verify('sha256', Buffer.from(text, 'utf8'), { key, dsaEncoding: 'der' }, Buffer.from(signature, 'base64'));
  } catch {
    return false;
  }
}
