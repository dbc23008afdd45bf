// The recorder's upkeep: backup and restore, restart, updates, the
// certificate, and the passwords of the settings pages and onboarding.
import type { RecorderBackend } from './backend';
import { randomPassword } from './upkeep';
import { p, type Body, type Wire } from './wire';

export function createMaintenanceApi(backend: RecorderBackend) {
  const get = (path: string): Promise<Wire> => backend.raw('GET', path);
  const post = (path: string, body?: unknown): Promise<Wire> => backend.raw('POST', path, body);

  return {
    backup: () => backend.blob('/v1/recorder/backup'),
    // The recorder reads a restore archive by its type; a file picked without one is the zip it asked for.
    restore: (file: Blob): Promise<Wire> =>
      backend.upload('/v1/recorder/restore', file.type ? file : new Blob([file], { type: 'application/zip' })),
    restart: () => post('/v1/recorder/restart', {}),
    updates: () => get('/v1/recorder/updates'),
    checkPath: (path: string) => post('/v1/storage/check-path', { path }),
    recorderConfig: () => get('/v1/recorder/config'),
    patchRecorderConfig: (body: Body) => backend.raw('PATCH', '/v1/recorder/config', body) as Promise<Wire>,
    putTls: (certPem: string, keyPem: string) => backend.raw('PUT', '/v1/system/tls', { cert_pem: certPem, key_pem: keyPem }) as Promise<Wire>,
    setupPairingCode: () => post('/v1/setup/pairing-code'),
    /** Sets the signed-in user's password without knowing the current one, through a throwaway password. */
    setOwnPassword: async (password: string): Promise<void> => {
      const me = await get('/v1/auth/me');
      const temporary = randomPassword();
      await post(p`/v1/users/${String(me?.user?.id)}/password`, { new_password: temporary });
      await post('/v1/recorder/local-users/me/password', { current_password: temporary, new_password: password });
    },
    health: () => get('/v1/health'),
    devices: () => get('/v1/auth/devices'),
    setOfflinePassword: (password: string) => post('/v1/auth/offline-password', { password }),
  };
}

export type MaintenanceApi = ReturnType<typeof createMaintenanceApi>;
