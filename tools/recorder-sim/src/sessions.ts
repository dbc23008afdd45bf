// The one session store: the console's password sign-in and refresh, and the
// local socket's sign-in, all grant tokens here, and every signed-in route
// checks them here. Sessions run out as a recorder's do; tests may shorten
// the next ones or end every open one at once.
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
  /** How long the next sessions last. */
  lifetimeMs = SESSION_MS;

  grant(userId: string, now = Date.now()): Session {
    const session = { token: randomBytes(24).toString('base64url'), userId, expiresAt: now + this.lifetimeMs };
    this.byToken.set(session.token, session);
    return session;
  }

  /** The live session of this token, if any. */
  find(token: string | null | undefined, now = Date.now()): Session | undefined {
    const session = token ? this.byToken.get(token) : undefined;
    return session && session.expiresAt > now ? session : undefined;
  }

  /** Ends every open session now; answers how many were open. */
  expireAll(now = Date.now()): number {
    let ended = 0;
    for (const session of this.byToken.values()) {
      if (session.expiresAt > now) ended++;
      session.expiresAt = now;
    }
    return ended;
  }

  clear(): void {
    this.byToken.clear();
    this.lifetimeMs = SESSION_MS;
  }
}
