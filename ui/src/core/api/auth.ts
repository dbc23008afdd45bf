// First-run set-up and the sign-in screens, before any session exists: every
// request is anonymous.
import type { RecorderBackend } from '../backend';
import { normalizeSession } from '../session';
import type { ConsoleSession } from '../wasm';
import { isObject, raw, record, text } from './decode';
import { setupStatus } from './system';

/** The sign-in ways the recorder offers besides its own accounts; `cloudProvider` reads the cloud's. */
export interface SignInProviders {
  torvena?: unknown;
}

export interface PairingCode {
  code?: string;
  /** The recorder's handle for finishing this pairing; absent on versions that can't. */
  setup_token?: string;
  claim_url?: string;
  /** The same address, as some recorder versions name it. */
  claimUrl?: string;
  expires_at?: string;
}

const enabledOf = (data: unknown): boolean => isObject(data) && data.enabled === true;

const pairingCode = record<PairingCode>({ code: text, setup_token: text, claim_url: text, claimUrl: text, expires_at: text });
const providers = record<SignInProviders>({ torvena: raw });

export const setupApi = {
  /** Null when the recorder answered nothing readable. */
  status: async (backend: RecorderBackend) => setupStatus((await backend.anonymous('GET', '/v1/system/setup-status')).data) ?? null,
  pairingCode: async (backend: RecorderBackend) => pairingCode((await backend.anonymous('POST', '/v1/setup/pairing-code')).data) ?? null,
  /** Null while the recorder is still finishing (202). */
  finish: async (backend: RecorderBackend, setupToken: string): Promise<ConsoleSession | null> => {
    const { status, data } = await backend.anonymous('POST', '/v1/setup/finish', { setup_token: setupToken });
    return status === 202 ? null : normalizeSession(data);
  },
  localPassword: async (backend: RecorderBackend, password: string): Promise<ConsoleSession> =>
    normalizeSession((await backend.anonymous('POST', '/v1/setup/local-password', { password })).data),
  announce: async (backend: RecorderBackend): Promise<boolean> =>
    enabledOf((await backend.anonymous('GET', '/v1/setup/announce')).data),
  setAnnounce: async (backend: RecorderBackend, enabled: boolean): Promise<boolean> =>
    enabledOf((await backend.anonymous('PUT', '/v1/setup/announce', { enabled })).data),
  providers: async (backend: RecorderBackend) => providers((await backend.anonymous('GET', '/v1/auth/providers')).data) ?? {},
  cloudCode: async (backend: RecorderBackend, code: string, codeVerifier: string, redirectUri: string): Promise<ConsoleSession> =>
    normalizeSession(
      (await backend.anonymous('POST', '/v1/auth/cloud-code', { code, code_verifier: codeVerifier, redirect_uri: redirectUri }))
        .data,
    ),
};
