import { describe, expect, it } from 'vitest';
import type { AuditEntry, RecorderUser } from '../core/api';
import {
  actorText,
  auditMatches,
  camerasText,
  headLine,
  initials,
  lastSignIn,
  passwordProblem,
  roleChoices,
  sortUsers,
  usernameProblem,
} from './rules';
import { reduceCameras } from '../common/CameraPicker';

const user = (over: Partial<RecorderUser>): RecorderUser => ({
  id: 'u1',
  username: 'ann',
  role: 'viewer',
  is_active: true,
  must_change_password: false,
  ...over,
});

describe('password and username rules', () => {
  it.each([
    ['', 'Enter a password.'],
    ['a'.repeat(11), '1 more character needed.'],
    ['abc', '9 more characters needed.'],
    [' '.repeat(12), null],
    ['  padded  ', '2 more characters needed.'],
  ])('password %j', (password, problem) => {
    expect(passwordProblem(password)).toBe(problem);
  });

  const taken = new Set(['admin', 'limited']);
  it.each([
    ['   ', 'Enter a username.'],
    ['ann lee', 'A username cannot contain spaces.'],
    ['Admin', 'This username is already in use.'],
    ['  ann  ', null],
  ])('username %j', (name, problem) => {
    expect(usernameProblem(name, taken)).toBe(problem);
  });
});

describe('camera limits', () => {
  const cameras = ['c1', 'c2', 'c3'];
  it.each([
    [{ camera_scope: 'listed' as const, camera_ids: ['c2', 'gone'] }, cameras, '1 of 3 cameras'],
    [{ camera_scope: 'listed' as const, camera_ids: ['gone'] }, cameras, 'No cameras'],
    [{ camera_scope: 'listed' as const, camera_ids: ['c1', 'c2'] }, [], '2 cameras'],
    [{ camera_scope: 'listed' as const, camera_ids: ['c1'] }, ['c1'], '1 of 1 camera'],
    [{ camera_scope: 'listed' as const, camera_ids: ['c1'], role: 'admin' }, cameras, 'All cameras'],
    [{ camera_scope: 'all' as const }, cameras, 'All cameras'],
    [{}, cameras, 'All cameras'],
  ])('%j over %j reads %s', (over, known, text) => {
    expect(camerasText(user(over), known)).toBe(text);
  });

  it('drops unknown ids and keeps the console order', () => {
    expect(reduceCameras(['c3', 'gone', 'c1'], cameras)).toEqual(['c1', 'c3']);
  });
});

describe('names and roles', () => {
  it.each([
    ['Ann Marie Lee', 'AL'],
    ['ann', 'AN'],
    ['  émile  ', 'ÉM'],
  ])('initials of %j', (name, letters) => {
    expect(initials(name)).toBe(letters);
  });

  it('sorts by shown name ignoring case and accents', () => {
    const sorted = sortUsers([user({ id: '1', username: 'zed' }), user({ id: '2', username: 'x', display_name: ' Émile ' }), user({ id: '3', username: 'bob' })]);
    expect(sorted.map((u) => u.id)).toEqual(['3', '2', '1']);
  });

  it('offers the current role first only when it cannot be given', () => {
    expect(roleChoices('owner')).toEqual(['owner', 'admin', 'operator', 'viewer', 'audit']);
    expect(roleChoices('viewer')).toEqual(['admin', 'operator', 'viewer', 'audit']);
  });

  it('reads a 1970 sign-in as never, and counts the disabled', () => {
    expect(lastSignIn(user({ last_login_at: '1970-01-01T00:00:00Z' }))).toBeNull();
    expect(lastSignIn(user({ last_login_at: '2026-03-01T10:00:00Z' }))).not.toBeNull();
    expect(headLine([user({}), user({ is_active: false })])).toBe('2 users · 1 disabled');
  });
});

describe('audit log', () => {
  const users = [user({ id: 'u-admin', username: 'admin' })];
  const entry = (over: Partial<AuditEntry>): AuditEntry => ({
    id: 'a',
    occurred_at: '2026-01-01T00:00:00Z',
    actor_kind: 'user',
    actor_id: 'u-admin',
    action: 'user.create',
    resource_kind: 'user',
    resource_id: 'u1',
    outcome: 'success',
    ...over,
  });

  it.each([
    [{ actor_kind: 'system' }, 'System'],
    [{}, 'admin'],
    [{ actor_id: '0123456789abcdef0123456789abcdef0123' }, '01234567…'],
    [{ actor_id: 'short-id' }, 'short-id'],
    [{ actor_id: '', actor_kind: 'token' }, 'token'],
    [{ actor_id: '', actor_kind: '' }, '—'],
  ])('actor of %j', (over, text) => {
    expect(actorText(entry(over), users)).toBe(text);
  });

  it('filters by outcome and by action, actor text or id', () => {
    const log = [entry({ id: '1' }), entry({ id: '2', outcome: 'denied', action: 'camera.update' }), entry({ id: '3', actor_id: 'x-9', outcome: 'failure' })];
    const ids = (outcome: 'all' | 'failures', find: string) => auditMatches(log, users, outcome, find).map((e) => e.id);
    expect(ids('failures', '')).toEqual(['2', '3']);
    expect(ids('all', 'ADMIN')).toEqual(['1', '2']);
    expect(ids('all', 'x-9')).toEqual(['3']);
    expect(ids('failures', 'user.create')).toEqual(['3']);
  });
});
