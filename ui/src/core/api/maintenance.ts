// The recorder's upkeep: backup and restore, restart, updates, the
// certificate, and the passwords of the settings pages and onboarding.
import type { RecorderBackend } from '../backend';
import { randomPassword } from '../upkeep';
import type { RestoreSummary } from './backup';
import { p, requests, type Body, type Done } from './request';
import type { RecorderHealth } from './system';
import type { Me } from './users';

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

export function createMaintenanceApi(backend: RecorderBackend) {
  const { get, post, patch, put } = requests(backend);

  return {
    backup: () => backend.blob('/v1/recorder/backup'),
    // The recorder reads a restore archive by its type; a file picked without one is the zip it asked for.
    restore: (file: Blob, onProgress?: (sentBytes: number, totalBytes: number) => void, signal?: AbortSignal | null) =>
      backend.upload('/v1/recorder/restore', file.type ? file : new Blob([file], { type: 'application/zip' }), onProgress, signal) as Promise<{
        summary?: RestoreSummary;
      }>,
    restart: () => post<Done>('/v1/recorder/restart', {}),
    updates: () => get<RecorderUpdates>('/v1/recorder/updates'),
    checkPath: (path: string) => post<{ ok?: boolean; message?: string }>('/v1/storage/check-path', { path }),
    recorderConfig: () => get<RecorderConfig>('/v1/recorder/config'),
    patchRecorderConfig: (body: Body) => patch<RecorderConfig>('/v1/recorder/config', body),
    putTls: (certPem: string, keyPem: string) => put<Done>('/v1/system/tls', { cert_pem: certPem, key_pem: keyPem }),
    setupPairingCode: () => post<{ code?: string }>('/v1/setup/pairing-code'),
    /** Sets the signed-in user's password without knowing the current one, through a throwaway password. */
    setOwnPassword: async (password: string): Promise<void> => {
      const me = await get<Me | null>('/v1/auth/me');
      const temporary = randomPassword();
      await post(p`/v1/users/${String(me?.user?.id)}/password`, { new_password: temporary });
      await post('/v1/recorder/local-users/me/password', { current_password: temporary, new_password: password });
    },
    health: () => get<RecorderHealth>('/v1/health'),
    devices: () => get<SignInDevices>('/v1/auth/devices'),
    setOfflinePassword: (password: string) => post<Done>('/v1/auth/offline-password', { password }),
  };
}

export type MaintenanceApi = ReturnType<typeof createMaintenanceApi>;
