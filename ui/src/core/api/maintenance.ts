// The recorder's upkeep: backup and restore, restart, updates, the
// certificate, and the passwords of the settings pages and onboarding.
import type { RecorderBackend } from '../backend';
import { randomPassword } from '../upkeep';
import { restoreSummary, type RestoreSummary } from './backup';
import { answer, bool, filled, flag, open, record, str, text } from './decode';
import { p, requests, type Body } from './request';
import { recorderHealth } from './system';
import { me } from './users';

export interface RecorderUpdates {
  /** How the recorder was installed: "windows", "macos", "docker" or another word. */
  install?: string;
  current?: string;
  latest?: string;
  checked_at?: string;
  available?: boolean;
  notes_url?: string;
  download_url?: string;
  sha256_url?: string;
  /** What to run to update an install the console cannot update itself. */
  command?: string;
}

/** The recorder's own configuration file, as keys and values. */
export type RecorderConfig = Record<string, unknown>;

export interface SignInDevices {
  cloud_linked: boolean;
  offline_password_can_set: boolean;
  offline_password_set: boolean;
  username: string;
}

const recorderUpdates = record<RecorderUpdates>({
  install: text,
  current: text,
  latest: text,
  checked_at: text,
  available: bool,
  notes_url: text,
  download_url: text,
  sha256_url: text,
  command: text,
});

const signInDevices = record<SignInDevices>({
  cloud_linked: flag,
  offline_password_can_set: flag,
  offline_password_set: flag,
  username: str,
});

const restoreAnswer = filled(record<{ summary?: RestoreSummary }>({ summary: restoreSummary }));
const recorderConfig = answer(open, 'the recorder’s configuration');

export function createMaintenanceApi(backend: RecorderBackend) {
  const { get, post, patch, put } = requests(backend);

  return {
    backup: () => backend.blob('/v1/recorder/backup'),
    // The recorder reads a restore archive by its type; a file picked without one is the zip it asked for.
    restore: async (file: Blob, onProgress?: (sentBytes: number, totalBytes: number) => void, signal?: AbortSignal | null) =>
      restoreAnswer(
        await backend.upload('/v1/recorder/restore', file.type ? file : new Blob([file], { type: 'application/zip' }), onProgress, signal),
      ),
    restart: () => post('/v1/recorder/restart', {}),
    updates: () => get('/v1/recorder/updates', answer(recorderUpdates, 'the update status')),
    checkPath: (path: string) =>
      post('/v1/storage/check-path', { path }, filled(record<{ ok?: boolean; message?: string }>({ ok: bool, message: text }))),
    recorderConfig: () => get('/v1/recorder/config', recorderConfig),
    patchRecorderConfig: (body: Body) => patch('/v1/recorder/config', body, recorderConfig),
    putTls: (certPem: string, keyPem: string) => put('/v1/system/tls', { cert_pem: certPem, key_pem: keyPem }),
    setupPairingCode: () => post('/v1/setup/pairing-code', undefined, filled(record<{ code?: string }>({ code: text }))),
    /** Sets the signed-in user's password without knowing the current one, through a throwaway password. */
    setOwnPassword: async (password: string): Promise<void> => {
      const who = await get('/v1/auth/me', me);
      const temporary = randomPassword();
      await post(p`/v1/users/${String(who.user?.id)}/password`, { new_password: temporary });
      await post('/v1/recorder/local-users/me/password', { current_password: temporary, new_password: password });
    },
    health: () => get('/v1/health', answer(recorderHealth, 'the recorder’s health')),
    devices: () => get('/v1/auth/devices', answer(signInDevices, 'the sign-in devices')),
    setOfflinePassword: (password: string) => post('/v1/auth/offline-password', { password }),
  };
}

export type MaintenanceApi = ReturnType<typeof createMaintenanceApi>;
