// The recorder's settings (a flat map of texts) and each user's own
// preferences.
import { failure, ok, type Router } from '../router.js';

export default function settings(r: Router): void {
  r.get('/v1/system/settings', ({ state }) => ok({ settings: state.settings }));

  r.patch('/v1/system/settings', ({ state, body }) => {
    if (!body || Object.values(body).some((v) => typeof v !== 'string')) return failure(400, 'settings are texts');
    Object.assign(state.settings, body);
    return ok({ settings: state.settings });
  }, 'system.settings.write');

  r.get('/v1/me/prefs', ({ state, user }) => ok(state.prefs.get(user.id) ?? {}));

  r.put('/v1/me/prefs', ({ state, user, body }) => {
    if (!body) return failure(400, 'expected an object');
    const prefs = { ...(state.prefs.get(user.id) ?? {}), ...body };
    state.prefs.set(user.id, prefs);
    return ok(prefs);
  });
}
