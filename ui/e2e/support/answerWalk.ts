// The walk of odd answers: one page is visited, the GET routes it reads are
// learnt from the simulator's request log, and then, for each route and each
// change the simulator makes of that route's own answer (answer_changes.ts),
// the page reads the changed answer again. After 10 s of page clock the page
// must still be whole: no "This screen stopped working", no uncaught error,
// no spinner still turning, no function text from a word looked up on a
// plain object, and the section list (or the app's own frame) still there.
import type { Page } from '@playwright/test';
import { expect, installClock, test, type Account } from './test';
import type { Sim } from './sim';

/** The console state's own routes and those of the page's start: they are read on every screen, so one walk covers them. */
export const SHELL_ROUTES = [
  /^\/v1\/system\/setup-status$/,
  /^\/v1\/cameras$/,
  /^\/v1\/events$/,
  /^\/v1\/system\/alerts$/,
  /^\/v1\/ai\/inbox$/,
  /^\/v1\/auth\/me$/,
  /^\/v1\/me\/prefs$/,
  /^\/v1\/recording-policies$/,
  /^\/v1\/system\/settings$/,
  /^\/v1\/system\/info$/,
  /^\/v1\/health$/,
  /^\/v1\/storage-volumes$/,
  /^\/v1\/cameras\/[^/]+\/(health|capabilities|streams)$/,
];

export interface WalkPlace {
  /** The address the page starts at. */
  address: string;
  /** What a person sees once the page has loaded. */
  ready: (page: Page) => Promise<void>;
  /** Steps a person takes there that read more routes (opening a dialog). */
  also?: (page: Page) => Promise<void>;
  /** Whether `path` is walked here; by default every route outside the shell's. */
  walks?: (path: string) => boolean;
  /** The page has no section list (the kiosk wall, the shared clip page): every change is read after a reload. */
  app?: boolean;
  who?: Account;
  /** This walk takes the routes at positions `part`, `part + parts`, ... of the sorted list, so a place's routes can be walked side by side. */
  part?: number;
  parts?: number;
}

export interface WalkResult {
  routes: string[];
  changes: number;
  faults: string[];
  contained: string[];
}

// The page clock a spinner may turn for at most, and the period of the polls a re-read waits for.
const SETTLE_MS = 10_000;
// Real time for a request already asked to come back and be drawn: a limit for a busy machine, as for every
// browser test's wait, not a speed goal. A spinner that has stopped ends the wait at once.
const CHECK_BUDGET_MS = 20_000;
// The longest period of the console state's polls.
const POLL_MS = 30_000;

// A spinner of a request; those of video finding its stream (a live or wall tile connecting, a
// recorded tile buffering) follow the media, which does not play under the page clock; a clip being
// made is the recorder's own work, which the page keeps asking about; a picture stays covered whole
// until its privacy masks are known, and the masks are asked again every few seconds until then.
const SPINNER =
  '.spinner:not(video + .live-video-note .spinner):not(.kiosk-cell-note .spinner):not(.rt-note .spinner):not(.clip-status .spinner):not(.covers-unknown .spinner)';
const LOADING_TEXT = /^Loading cameras$/;
// What a word looked up on a plain object ("constructor", "toString") shows instead of a label.
const FUNCTION_TEXT = /\[native code\]|function [A-Za-z]*\(\)/;

/**
 * Waits until the page has asked for what it asks without the clock moving:
 * the recorder's log stops growing. Only what was learnt depends on it, never
 * a verdict.
 */
async function settled(sim: Sim): Promise<void> {
  let last = -1;
  await expect
    .poll(
      async () => {
        const now = (await sim.requests()).length;
        const same = now === last;
        last = now;
        return same;
      },
      { intervals: [300], timeout: 30_000 },
    )
    .toBe(true);
}

/** Every GET route under /v1/ asked since the log was cleared, once each, the first camera's only. */
async function routesAsked(sim: Sim, walks: (path: string) => boolean): Promise<string[]> {
  const paths = new Set<string>();
  for (const r of await sim.requests()) if (r.method === 'GET' && r.path.startsWith('/v1/')) paths.add(r.path);
  const perCamera = new Set<string>();
  const out: string[] = [];
  for (const path of paths) {
    if (!walks(path)) continue;
    // Each camera's routes read alike; the first camera's stand for the rest.
    const shape = path.replace(/^\/v1\/cameras\/[^/]+\//, '/v1/cameras/*/');
    if (shape !== path && perCamera.has(shape)) continue;
    perCamera.add(shape);
    const { seen } = await sim.control<{ seen: boolean }>('GET', `/__sim/answer-changes?path=${encodeURIComponent(path)}`);
    if (seen) out.push(path); // a route with a JSON answer
  }
  return out.sort();
}

async function faultsShown(page: Page, errors: string[], app: boolean): Promise<string[]> {
  const faults: string[] = [...errors.splice(0)];
  if ((await page.getByText('This screen stopped working').count()) > 0) faults.push('the screen stopped working');
  if (!app && !(await page.getByRole('navigation', { name: 'Sections', exact: true }).isVisible())) faults.push('the section list is gone');
  try {
    await expect(page.locator(SPINNER).filter({ visible: true })).toHaveCount(0, { timeout: CHECK_BUDGET_MS });
  } catch {
    faults.push('a spinner still turns');
  }
  // A loader that says so in words rather than with a spinner.
  if ((await page.getByText(LOADING_TEXT).filter({ visible: true }).count()) > 0) faults.push('still loading');
  if ((await page.getByText(FUNCTION_TEXT).count()) > 0) faults.push('function text shown');
  return faults;
}

/** Walks every odd answer of every route `place` reads; answers what went wrong, change by change. */
export async function walkAnswers(page: Page, sim: Sim, signIn: (page: Page, who?: Account) => Promise<unknown>, place: WalkPlace): Promise<WalkResult> {
  const walks = place.walks ?? ((path: string) => !SHELL_ROUTES.some((r) => r.test(path)));
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
  await signIn(page, place.who ?? 'admin');
  await installClock(page);

  const visit = async (reload: boolean) => {
    if (reload) await page.reload();
    else {
      await page.goto(place.address);
      // A page already at this address (a paired wall) starts again under the page clock.
      if (place.app) await page.reload();
    }
    await place.ready(page);
    await place.also?.(page);
    await page.clock.fastForward(SETTLE_MS);
  };
  await sim.control('DELETE', '/__sim/requests');
  await visit(false);
  await settled(sim);
  // What the page asks once its timers have run.
  await page.clock.fastForward(SETTLE_MS);
  await settled(sim);
  const parts = place.parts ?? 1;
  const routes = (await routesAsked(sim, walks)).filter((_, i) => i % parts === (place.part ?? 0));
  const away = place.address.startsWith('/#/alerts') ? '/#/search' : '/#/alerts';

  const result: WalkResult = { routes, changes: 0, faults: [], contained: [] };
  for (const path of routes) {
    const { changes } = await sim.control<{ changes: string[] }>('GET', `/__sim/answer-changes?path=${encodeURIComponent(path)}`);
    for (const [index, change] of changes.entries()) {
      result.changes++;
      const started = Date.now();
      await sim.control('POST', '/__sim/answer-changes', { path, change: index });
      await sim.control('DELETE', '/__sim/requests');
      if (place.app) await visit(true);
      else {
        // Another section and back: the screen is made anew and reads its routes again.
        await page.evaluate((to) => (location.hash = to.slice(2)), away);
        await page.evaluate((to) => (location.hash = to.slice(2)), place.address);
        await place.ready(page).catch(() => {});
        await place.also?.(page).catch(() => {});
        // Every timer due in these 10 s fires: polls ask again, and a spinner must have stopped by then.
        await page.clock.fastForward(SETTLE_MS);
        // The console state polls its lists less often; what it reads once is read again only by a new page.
        if ((await sim.requests(path)).length === 0) await page.clock.fastForward(POLL_MS);
        if ((await sim.requests(path)).length === 0) await visit(true).catch(() => {});
      }
      const faults = await faultsShown(page, errors, place.app ?? false);
      if (process.env.WALK_TRACE) console.log(`${Date.now() - started} ms ${path} ${change} ${faults.join('; ')}`);
      for (const fault of faults) result.faults.push(`${path} ${change}: ${fault}`);
      if ((await page.getByText('This part could not be shown').count()) > 0) result.contained.push(`${path} ${change}`);
      // Back to normal before the next change, on a page that is whole again.
      await sim.control('POST', '/__sim/answer-changes', { path, change: null });
      if (faults.length > 0) await visit(true).catch(() => {});
    }
  }
  return result;
}

/** One test per place and part: `[name, place, parts]`. */
export function walkPlaces(places: [string, WalkPlace, number][]): void {
  for (const [name, place, parts] of places)
    for (let part = 0; part < parts; part++)
      test(`odd answers keep ${name} whole${parts > 1 ? ` (part ${part + 1} of ${parts})` : ''}`, async ({ page, sim, signIn }) => {
        // Hundreds of answers are read one after another; each takes well under a second on a quiet machine.
        test.setTimeout(1_800_000);
        const walked = await walkAnswers(page, sim, signIn, { ...place, part, parts });
        test.info().annotations.push({ type: 'walked', description: `${walked.routes.length} routes, ${walked.changes} changes` });
        // Every fault is listed, not only the first few a comparison shows.
        if (walked.faults.length > 0) await test.info().attach('faults', { body: walked.faults.join('\n'), contentType: 'text/plain' });
        expect(walked.routes.length).toBeGreaterThan(0);
        expect(walked.faults).toEqual([]);
      });
}
