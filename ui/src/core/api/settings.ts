// The recorder's settings and the signed-in user's preferences.
import { isObject, type Body, type Done, type Requests } from './request';

/**
 * The recorder's settings: a store of texts by key, which grows with the
 * recorder's features, so its keys are open. Keys the console reads are named.
 */
export interface RecorderSettings {
  site_name?: string;
  external_url?: string;
  timezone?: string;
  talk_record_audio?: string;
  camera_clock_auto_sync?: string;
  recording_gap_alerts_enabled?: string;
  recording_gap_threshold_seconds?: string;
  [key: string]: string | undefined;
}

/** The user's own preferences, kept by the recorder for the console; each screen names its keys. */
export type Prefs = Record<string, unknown>;

export const systemSettings = (a: unknown): RecorderSettings =>
  (isObject(a) && isObject(a.settings) ? a.settings : isObject(a) ? a : {}) as RecorderSettings;

export function settingsApi({ get, patch, put }: Requests) {
  return {
    settings: async () => systemSettings(await get('/v1/system/settings')),
    patchSettings: async (body: Body) => systemSettings(await patch('/v1/system/settings', body)),
    prefs: async () => (await get<Prefs | null>('/v1/me/prefs')) ?? {},
    putPrefs: (body: Body) => put<Done>('/v1/me/prefs', body),
  };
}
