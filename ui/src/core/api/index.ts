// The console's wire protocol with its recorder, one module per API group:
// each method fills in the path, query and body, sends through the backend
// and answers a typed shape, so screens read fields and never pick JSON apart.
import type { RecorderBackend } from '../backend';
import { aiApi } from './ai';
import { alertsApi } from './alerts';
import { backupApi } from './backup';
import { camerasApi } from './cameras';
import { casesApi } from './cases';
import { clipsApi } from './clips';
import { eventsApi } from './events';
import { extensionsApi } from './extensions';
import { liveApi } from './live';
import { notificationsApi } from './notifications';
import { recordingApi } from './recording';
import { remoteApi } from './remote';
import { requests } from './request';
import { searchApi } from './search';
import { settingsApi } from './settings';
import { storageApi } from './storage';
import { systemApi } from './system';
import { usersApi } from './users';

/** The main API object, made once per backend by the console state. */
export function createConsoleApi(backend: RecorderBackend) {
  const r = requests(backend);
  return {
    ...camerasApi(r),
    ...liveApi(r),
    ...eventsApi(r),
    ...clipsApi(r),
    ...notificationsApi(r),
    ...recordingApi(r),
    ...storageApi(r),
    ...systemApi(r),
    ...alertsApi(r),
    ...settingsApi(r),
    ...backupApi(r),
    ...searchApi(r),
    ...extensionsApi(r),
    ...aiApi(r),
    ...casesApi(r),
    ...usersApi(r),
    ...remoteApi(r),
  };
}

export type ConsoleApi = ReturnType<typeof createConsoleApi>;

export { createMaintenanceApi } from './maintenance';
export { healthApi } from './health';
export { setupApi } from './auth';
export type * from './ai';
export type * from './alerts';
export type * from './auth';
export type * from './backup';
export type * from './cameras';
export type * from './cases';
export type * from './clips';
export type * from './events';
export type * from './extensions';
export type * from './health';
export type * from './live';
export type * from './maintenance';
export type * from './notifications';
export type * from './recording';
export type * from './remote';
export type * from './search';
export type * from './settings';
export type * from './storage';
export type * from './system';
export type * from './users';
export type { Body, Done, Progress } from './request';
