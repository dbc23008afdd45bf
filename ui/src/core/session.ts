// The sign-in session as the page keeps it: in local storage, and built from
// the set-up and cloud sign-in answers that the core module does not decode.
import type { ApiError, ConsoleSession } from './wasm';

export const SESSION_KEY = 'torvena.session';

/** The stored session, or null when there is none or it can't be read. */
export function loadStoredSession(): ConsoleSession | null {
  try {
    const text = localStorage.getItem(SESSION_KEY);
    if (text == null) return null;
    const value: unknown = JSON.parse(text);
    return typeof value === 'object' && value !== null ? (value as ConsoleSession) : null;
  } catch {
    return null;
  }
}

/** Stores the session, or removes it for null; storage that refuses is ignored. */
export function saveStoredSession(session: ConsoleSession | null): void {
  try {
    if (session) localStorage.setItem(SESSION_KEY, JSON.stringify(session));
    else localStorage.removeItem(SESSION_KEY);
  } catch {
    // A page without storage still works; the session just doesn't survive a reload.
  }
}

type Loose = Record<string, unknown>;

function obj(x: unknown): Loose {
  return typeof x === 'object' && x !== null ? (x as Loose) : {};
}

function text(x: unknown): string | null {
  return typeof x === 'string' ? x : null;
}

/** A session from a set-up or cloud sign-in answer. */
export function normalizeSession(answer: unknown): ConsoleSession {
  const a = obj(answer);
  const user = obj(a.user);
  const token = text(a.token) ?? text(a.access_token);
  const expires = typeof a.expires_at === 'string' || typeof a.expires_at === 'number' ? new Date(a.expires_at).getTime() : NaN;
  if (!token || Number.isNaN(expires)) {
    const error: ApiError = { kind: 'malformed', message: 'expected a session' };
    throw error;
  }
  const role = text(user.role) ?? text(a.role);
  return {
    token,
    expires_at_ms: expires,
    username: text(user.username) ?? text(a.username) ?? '',
    is_admin: user.is_admin === true || a.is_admin === true || role === 'admin' || role === 'owner',
    must_change_password: user.must_change_password === true || a.must_change_password === true,
  };
}
