// The recorder's settings and the signed-in user's preferences.
import { answer, dict, isObject, open, text } from './decode';
import type { Body, Requests } from './request';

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

// Settings are texts by contract; a value of another kind is not a setting the console can show.
const settingTexts = dict(text);

export const systemSettings = answer(
  (a): RecorderSettings | undefined => settingTexts(isObject(a) && isObject(a.settings) ? a.settings : a),
  'the recorder’s settings',
);

/** The preferences, or none yet (null); each screen reads its own keys. */
const prefs = answer((a): Prefs | undefined => (a === null ? {} : open(a)), 'your preferences');

export function settingsApi({ get, patch, put }: Requests) {
  return {
    settings: () => get('/v1/system/settings', systemSettings),
    patchSettings: (body: Body) => patch('/v1/system/settings', body, systemSettings),
    prefs: () => get('/v1/me/prefs', prefs),
    putPrefs: (body: Body) => put('/v1/me/prefs', body),
  };
}
