// The screen's own small client: it talks to the recorder before any
// session exists, so it does not go through the console's request layer.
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

async function call<T>(method: string, path: string, body?: unknown, token?: string): Promise<T> {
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
  return json as T;
}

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
  info: () => call<{ recorder_id: string; version: string }>('GET', '/v1/system/info'),
  request: (name: string, publicKey: string) => call<PairingRequest>('POST', '/v1/screens/requests', { name, public_key: publicKey }),
  poll: (requestId: string) => call<PairingStatus>('GET', `/v1/screens/requests/${encodeURIComponent(requestId)}`),
  challenge: (deviceId: string) => call<{ nonce: string }>('POST', '/v1/auth/device-challenge', { device_id: deviceId }),
  async login(deviceId: string, nonce: string, signature: string): Promise<ConsoleSession> {
    const first = await call<DeviceSessionAnswer>('POST', '/v1/auth/device-login', { device_id: deviceId, nonce, signature });
    const session = toSession(first);
    try {
      return toSession(await call<DeviceSessionAnswer>('POST', '/v1/auth/refresh', undefined, session.token));
    } catch {
      return session;
    }
  },
};

export type ScreenLink = typeof ScreenLinkApi;
