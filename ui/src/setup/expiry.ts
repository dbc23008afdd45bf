// How long a pairing code stays good, as the waiting text says it.

const MINUTE_MS = 60_000;
/** Expiry times further ahead than this are not believed: the text then gives no countdown. */
export const LONGEST_CODE_MS = 60 * MINUTE_MS;

/** The moment the code stops working, kept only when it is ahead by at most an hour. */
export function expiresAtOf(answer: { expires_at?: unknown }, nowMs: number): number | null {
  const given = answer.expires_at;
  if (typeof given !== 'string' && typeof given !== 'number') return null;
  const at = typeof given === 'number' ? given : Date.parse(given);
  if (!Number.isFinite(at)) return null;
  const ahead = at - nowMs;
  return ahead > 0 && ahead <= LONGEST_CODE_MS ? at : null;
}

export function minutesText(minutes: number): string {
  return minutes === 1 ? '1 minute' : `${minutes} minutes`;
}

/** The sentence after "Waiting for the code to be used.". */
export function expiryText(expiresAt: number | null, nowMs: number): string {
  if (expiresAt === null || expiresAt <= nowMs) return ' A new one appears here when it runs out.';
  const minutes = Math.max(1, Math.round((expiresAt - nowMs) / MINUTE_MS));
  return ` It is good for ${minutesText(minutes)} more; then a new one appears here.`;
}
