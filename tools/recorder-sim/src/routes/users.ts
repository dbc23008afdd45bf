// The recorder's users and its audit log: listing, adding, changing and
// removing users, each change written to the log. Tests may replace the log
// with `/__sim/audit-log`.
import { isLimited, permissionsFor, wireUser, type SimUser } from '../fixtures/users.js';
import { rfc3339, type Json } from '../http.js';
import { failure, ok, type Router, type SignedInContext } from '../router.js';
import type { SimState } from '../state.js';
import { items, paged } from './lists.js';

const MIN_PASSWORD = 12;
const ROLES = ['admin', 'operator', 'viewer', 'audit'];

interface AuditEntry {
  id: string;
  occurred_at: string;
  actor_kind: string;
  actor_id: string;
  action: string;
  resource_kind: string;
  resource_id: string;
  outcome: string;
}

const cameraList = (state: SimState, ids: unknown): string[] | null =>
  Array.isArray(ids) && ids.every((id) => typeof id === 'string')
    ? ids.filter((id) => state.cameras.some((c) => c.id === id))
    : null;

export default function users(r: Router): void {
  let audit: AuditEntry[] = [];
  let next = 1;
  r.onReset(() => {
    audit = [];
    next = 1;
  });
  const record = (actor: SimUser, action: string, resourceId: string, outcome = 'success') => {
    audit.unshift({
      id: `a-${next++}`,
      occurred_at: rfc3339(Date.now()),
      actor_kind: 'user',
      actor_id: actor.id,
      action,
      resource_kind: 'user',
      resource_id: resourceId,
      outcome,
    });
  };
  const target = ({ state, params }: SignedInContext) => state.users.find((u) => u.id === params.id);

  // Wall screens sign in as users of their own, which are no one's to manage here.
  r.get('/v1/users', ({ state }) => ok(items(state.users.filter((u) => u.role !== 'screen').map(wireUser))), 'user.read');

  r.post(
    '/v1/users',
    ({ state, user, body }) => {
      const username = typeof body?.username === 'string' ? body.username.trim() : '';
      const password = typeof body?.password === 'string' ? body.password : '';
      const role = typeof body?.role === 'string' ? body.role : 'viewer';
      if (!username || /\s/.test(username)) return failure(400, 'a username without spaces is required');
      if (password.length < MIN_PASSWORD) return failure(400, 'the password is too short');
      if (!ROLES.includes(role)) return failure(400, 'unknown role');
      if (state.users.some((u) => u.username.toLowerCase() === username.toLowerCase()))
        return failure(409, 'this username is already in use');
      const listed = body?.camera_scope === 'listed' ? cameraList(state, body.camera_ids) : null;
      if (body?.camera_scope === 'listed' && !listed) return failure(400, 'camera_ids must be a list of camera ids');
      const created: SimUser = {
        id: `u-${username.toLowerCase()}-${next++}`,
        username,
        password,
        display_name: typeof body?.display_name === 'string' ? body.display_name : '',
        role,
        camera_scope: listed ? 'listed' : 'all',
        camera_ids: listed ?? [],
        permissions: permissionsFor(role),
        must_change_password: true,
        is_active: true,
        last_login_at: '',
      };
      state.users.push(created);
      record(user, 'user.create', created.id);
      return ok(wireUser(created));
    },
    'user.create',
  );

  r.patch(
    '/v1/users/:id',
    (ctx) => {
      const { state, user, body } = ctx;
      const changed = target(ctx);
      if (!changed) return failure(404, 'no such user');
      const problem = patchProblem(state, changed, user, body);
      if (problem) return failure(400, problem);
      applyPatch(state, changed, body!);
      record(user, 'user.update', changed.id);
      return ok(wireUser(changed));
    },
    'user.create',
  );

  r.post(
    '/v1/users/:id/password',
    (ctx) => {
      const changed = target(ctx);
      if (!changed) return failure(404, 'no such user');
      const password = ctx.body?.new_password;
      if (typeof password !== 'string' || password.length < MIN_PASSWORD) return failure(400, 'the password is too short');
      changed.password = password;
      changed.must_change_password = changed.id !== ctx.user.id;
      record(ctx.user, 'user.password_reset', changed.id);
      return ok(wireUser(changed));
    },
    'user.create',
  );

  r.delete(
    '/v1/users/:id',
    (ctx) => {
      const gone = target(ctx);
      if (!gone) return failure(404, 'no such user');
      if (gone.id === ctx.user.id) return failure(400, 'you cannot delete your own account');
      ctx.state.users = ctx.state.users.filter((u) => u !== gone);
      record(ctx.user, 'user.delete', gone.id);
      return ok({ ok: true });
    },
    'user.create',
  );

  // The log names every camera's doings, so no one limited to some cameras reads it.
  r.get('/v1/audit', ({ req, user }) =>
    isLimited(user) ? failure(403, 'your account may not read the audit log') : ok(paged(audit, req.query, 50)), 'audit.read');

  // {items}: the whole log, newest first, as the next answers give it.
  r.control('POST', '/__sim/audit-log', ({ body }) => {
    if (!Array.isArray(body?.items)) return failure(400, 'items must be a list');
    audit = body.items as unknown as AuditEntry[];
    return ok({ count: audit.length });
  });
}

function patchProblem(state: SimState, changed: SimUser, actor: SimUser, body: Json | null): string | null {
  if (!body) return 'a JSON object is required';
  const own = changed.id === actor.id;
  if ('role' in body && (typeof body.role !== 'string' || !ROLES.includes(body.role))) return 'unknown role';
  if ('is_active' in body && typeof body.is_active !== 'boolean') return 'is_active must be true or false';
  if (own && ('role' in body || 'is_active' in body || 'camera_scope' in body)) return 'you cannot change your own account here';
  if (body.camera_scope === 'listed' && !cameraList(state, body.camera_ids)) return 'camera_ids must be a list of camera ids';
  if ('camera_scope' in body && body.camera_scope !== 'listed' && body.camera_scope !== 'all') return 'unknown camera_scope';
  return null;
}

function applyPatch(state: SimState, changed: SimUser, body: Json): void {
  if (typeof body.role === 'string') {
    changed.role = body.role;
    changed.permissions = permissionsFor(body.role);
  }
  if (typeof body.is_active === 'boolean') changed.is_active = body.is_active;
  if (body.camera_scope === 'all') {
    changed.camera_scope = 'all';
    changed.camera_ids = [];
  } else if (body.camera_scope === 'listed') {
    changed.camera_scope = 'listed';
    changed.camera_ids = cameraList(state, body.camera_ids)!;
  }
}
