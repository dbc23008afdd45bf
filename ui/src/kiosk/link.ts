// The screen's own small client: it talks to the recorder before any
// session exists, so it does not go through the console's request layer.
import { answer, needed, record, str, text, type Reader } from '../core/api/decode';
import type { ApiError, ConsoleSession } from '../core/wasm';

export interface PairingRequest {
  request_id: string;
  code: string;
  expires_at?: string;
}

export interface PairingStatus {
  status: string;
  device_id?: string;
}

interface DeviceSessionAnswer {
  access_token?: string;
  expires_at?: string;
  user?: { username?: string; role?: string };
}

const fail = (kind: ApiError['kind'], extra: Omit<ApiError, 'kind'> = {}): ApiError => ({ kind, ...extra });

/** One request; its answer read once by `decode` into the type the screen reads. */
async function call<T>(decode: (x: unknown) => T, method: string, path: string, body?: unknown, token?: string): Promise<T> {
  const headers: Record<string, string> = {};
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  if (token) headers.Authorization = `Bearer ${token}`;
  let response: Response;
  try {
    response = await fetch(path, {
      method,
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
      credentials: 'same-origin',
      cache: 'no-store',
    });
  } catch (error) {
    throw fail('network', { message: error instanceof Error ? error.message : String(error) });
  }
  if (response.status === 401) throw fail('unauthorized');
  let json: unknown;
  try {
    json = await response.json();
  } catch {
    json = undefined;
  }
  if (!response.ok) {
    const said = (json as { error?: unknown } | undefined)?.error;
    throw fail('server', { status: response.status, message: typeof said === 'string' ? said : `request failed (${response.status})` });
  }
  if (json === undefined) throw fail('malformed', { message: 'expected JSON' });
  return decode(json);
}

const recorderInfo = answer(record<{ recorder_id: string; version: string }>({ recorder_id: needed(text, 'recorder_id'), version: str }), 'the recorder');
const pairingRequest = answer(
  record<PairingRequest>({ request_id: needed(text, 'request_id'), code: needed(text, 'code'), expires_at: text }),
  'a pairing request',
);
const pairingStatus = answer(record<PairingStatus>({ status: str, device_id: text }), 'a pairing status');
const challenge = answer(record<{ nonce: string }>({ nonce: needed(text, 'nonce') }), 'a challenge');
// A session answer is checked whole by `toSession`.
const deviceSession: Reader<DeviceSessionAnswer> = (x) =>
  record<DeviceSessionAnswer>({
    access_token: text,
    expires_at: text,
    user: record<NonNullable<DeviceSessionAnswer['user']>>({ username: text, role: text }),
  })(x) ?? {};

function toSession(answer: DeviceSessionAnswer): ConsoleSession {
  const expires = answer.expires_at ? Date.parse(answer.expires_at) : NaN;
  if (!answer.access_token || Number.isNaN(expires)) throw fail('malformed', { message: 'expected a session' });
  return {
    token: answer.access_token,
    expires_at_ms: expires,
    username: answer.user?.username ?? '',
    is_admin: answer.user?.role === 'admin',
    must_change_password: false,
  };
}

export const ScreenLinkApi = {
  info: () => call(recorderInfo, 'GET', '/v1/system/info'),
  request: (name: string, publicKey: string) => call(pairingRequest, 'POST', '/v1/screens/requests', { name, public_key: publicKey }),
  poll: (requestId: string) => call(pairingStatus, 'GET', `/v1/screens/requests/${encodeURIComponent(requestId)}`),
  challenge: (deviceId: string) => call(challenge, 'POST', '/v1/auth/device-challenge', { device_id: deviceId }),
  async login(deviceId: string, nonce: string, signature: string): Promise<ConsoleSession> {
    const first = await call(deviceSession, 'POST', '/v1/auth/device-login', { device_id: deviceId, nonce, signature });
    const session = toSession(first);
    try {
      return toSession(await call(deviceSession, 'POST', '/v1/auth/refresh', undefined, session.token));
    } catch {
      return session;
    }
  },
};

export type ScreenLink = typeof ScreenLinkApi;
