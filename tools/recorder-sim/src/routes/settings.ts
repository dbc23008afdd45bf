// The recorder's settings (a flat map of texts, whose time zone must be one
// the recorder knows) and each user's own preferences (a null removes a key;
// the whole must stay within the size a recorder keeps).
import { failure, ok, type Router } from '../router.js';

/** The largest preferences a recorder keeps for one user, in characters of JSON. */
export const PREFS_MAX_CHARS = 8_000_000;

/** An IANA zone name the recorder can use, or empty for its computer's own zone. */
function knownTimeZone(zone: string): boolean {
  if (zone === '') return true;
  try {
    new Intl.DateTimeFormat('en-US', { timeZone: zone });
    return true;
  } catch {
    return false;
  }
}

export default function settings(r: Router): void {
  r.get('/v1/system/settings', ({ state }) => ok({ settings: state.settings }));

  r.patch('/v1/system/settings', ({ state, body }) => {
    if (!body || Object.values(body).some((v) => typeof v !== 'string')) return failure(400, 'settings are texts');
    const zone = body.timezone as string | undefined;
    if (zone !== undefined && !knownTimeZone(zone)) return failure(400, `unknown time zone: ${zone}`);
    Object.assign(state.settings, body);
    // The recorder works in the zone it was given from then on.
    if (zone !== undefined) state.recorderInfo.identity.timezone = zone;
    return ok({ settings: state.settings });
  }, 'system.settings.write');

  r.get('/v1/me/prefs', ({ state, user }) => ok(state.prefs.get(user.id) ?? {}));

  r.put('/v1/me/prefs', ({ state, user, body }) => {
    if (!body) return failure(400, 'expected an object');
    const prefs = { ...(state.prefs.get(user.id) ?? {}) };
    for (const [key, value] of Object.entries(body)) {
      if (value === null) delete prefs[key];
      else prefs[key] = value;
    }
    if (JSON.stringify(prefs).length > PREFS_MAX_CHARS) return failure(413, 'the preferences would be too large to keep');
    state.prefs.set(user.id, prefs);
    return ok(prefs);
  });
}
