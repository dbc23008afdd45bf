// Signing in and the signed-in user: the password sign-in, the cloud
// sign-in's offer, refreshing a session (only a live one), changing one's own
// password and what the user may do.
import { isAdmin, wireUser, type SimUser } from '../fixtures/users.js';
import { rfc3339 } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import type { SimState } from '../state.js';

/** A new session's answer, as the password sign-in and the first set-up give it. */
export function signedInAnswer(state: SimState, user: SimUser) {
  const session = state.sessions.grant(user.id);
  return {
    token: session.token,
    expires_at: rfc3339(session.expiresAt),
    username: user.username,
    is_admin: isAdmin(user),
    must_change_password: user.must_change_password,
  };
}

export default function auth(r: Router): void {
  r.anonymous('GET', '/v1/auth/providers', ({ state }) =>
    ok({ torvena: { available: false, authorize_url: '', recorder_id: state.identity.recorder_id } }),
  );

  r.anonymous('POST', '/v1/recorder/login', ({ state, body }) => {
    if (!body || typeof body.username !== 'string' || typeof body.password !== 'string')
      return failure(400, 'username and password are required');
    const user = state.users.find((u) => u.username === body.username && u.password === body.password && u.is_active);
    if (!user) return failure(401, 'incorrect username or password');
    user.last_login_at = rfc3339(Date.now());
    return ok(signedInAnswer(state, user));
  });

  r.post('/v1/auth/refresh', ({ state, user }) => {
    const session = state.sessions.grant(user.id);
    return ok({
      access_token: session.token,
      expires_at: rfc3339(session.expiresAt),
      user: { username: user.username, role: user.role },
    });
  });

  r.post('/v1/recorder/local-users/me/password', ({ state, user, body }) => {
    if (!body || typeof body.new_password !== 'string' || body.new_password === '')
      return failure(400, 'a new password is required');
    if (body.current_password !== user.password) return failure(401, 'the current password is wrong');
    user.password = body.new_password;
    user.must_change_password = false;
    return ok(signedInAnswer(state, user));
  });

  r.get('/v1/auth/me', ({ user }) => ok({ user: wireUser(user), permissions: user.permissions }));

  // {lifetime_ms?, expire?}: how long the next sessions last; `expire: true` ends every open one now.
  r.control('POST', '/__sim/sessions', ({ state, body }) => {
    const lifetime = body?.lifetime_ms;
    if (lifetime !== undefined && !(typeof lifetime === 'number' && lifetime > 0)) return failure(400, 'lifetime_ms is a number of milliseconds above 0');
    if (typeof lifetime === 'number') state.sessions.lifetimeMs = lifetime;
    const ended = body?.expire === true ? state.sessions.expireAll() : 0;
    return ok({ lifetime_ms: state.sessions.lifetimeMs, ended });
  });
}
