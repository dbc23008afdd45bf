// The one session store: the console's password sign-in and refresh, and the
// local socket's sign-in, all grant tokens here, and every signed-in route
// checks them here.
import { randomBytes } from 'node:crypto';

/** A session lasts a day, as a recorder's does. */
export const SESSION_MS = 24 * 3_600_000;

export interface Session {
  token: string;
  userId: string;
  expiresAt: number;
}

export class Sessions {
  private readonly byToken = new Map<string, Session>();

  grant(userId: string, now = Date.now()): Session {
    const session = { token: randomBytes(24).toString('base64url'), userId, expiresAt: now + SESSION_MS };
    this.byToken.set(session.token, session);
    return session;
  }

  /** The live session of this token, if any. */
  find(token: string | null | undefined, now = Date.now()): Session | undefined {
    const session = token ? this.byToken.get(token) : undefined;
    return session && session.expiresAt > now ? session : undefined;
  }

  clear(): void {
    this.byToken.clear();
  }
}
