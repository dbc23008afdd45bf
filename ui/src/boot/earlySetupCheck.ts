// The anonymous set-up check, asked while the core module is still loading
// when the page is sure to open on the sign-in flow's "checking" view: there
// is no stored session it could still use and the address is not the cloud
// sign-in's return. The flow takes the outcome once, the first time it
// checks; any later check (after a sign-out) asks the recorder afresh.
import { fetchTransport } from '../core/backend';
import { loadStoredSession } from '../core/session';
import { isCloudCallback } from '../signin/cloud';

export type SetupCheckOutcome = { answer: unknown } | { failed: unknown };

let settled: SetupCheckOutcome | null = null;

/** True when the page will start signed out, on the set-up check. */
export function startsOnSetupCheck(hash: string, now: number = Date.now()): boolean {
  if (isCloudCallback(hash)) return false;
  const stored = loadStoredSession();
  // A stored session the core might accept keeps the old order: no check until the gate says so.
  return stored === null || (typeof stored.expires_at_ms === 'number' && stored.expires_at_ms <= now);
}

let askedAtOnce: Promise<unknown> | null = null;

/**
 * Asks from the entry script's first lines, when the page is sure to start on
 * the check: the answer is then on its way while the rest of the script runs.
 */
export function askSetupStatusAtOnce(hash: string): void {
  if (!startsOnSetupCheck(hash)) return;
  askedAtOnce = fetchSetupStatus();
  // Its outcome is read by the start-up; until then a failure is no one's.
  askedAtOnce.catch(() => {});
}

/** The answer asked at once, the first time; the recorder's own answer afresh after that. */
export function askSetupStatus(): Promise<unknown> {
  const early = askedAtOnce;
  askedAtOnce = null;
  return early ?? fetchSetupStatus();
}

/** GET /v1/system/setup-status without sign-in; a failure or an answer that is not JSON rejects. */
async function fetchSetupStatus(): Promise<unknown> {
  const response = await fetchTransport({ method: 'GET', path: '/v1/system/setup-status', headers: [], body: null });
  if (response.status < 200 || response.status > 299) throw new Error(`set-up status ${response.status}`);
  const text = await response.text();
  return text.trim() === '' ? null : (JSON.parse(text) as unknown);
}

/** Starts the check now; the promise settles (never rejects) once the outcome is kept for the flow. */
export function beginEarlySetupCheck(ask: () => Promise<unknown>): Promise<void> {
  settled = null;
  return ask().then(
    (answer) => void (settled = { answer }),
    (failed: unknown) => void (settled = { failed }),
  );
}

/** The early outcome, once; null when none was asked, it is not in yet, or it was taken. */
export function takeSettledSetupCheck(): SetupCheckOutcome | null {
  const outcome = settled;
  settled = null;
  return outcome;
}
