// The browser tests' `test`: each Playwright worker has a recorder simulator
// of its own (the worker's `baseURL`), and each test starts from the
// simulator's fixtures. Import `test` and `expect` from here, not from
// @playwright/test.
import { test as base, expect, type Locator, type Page } from '@playwright/test';
import { serveTile, TILE_SERVER } from './map.js';
import { Sim, startSim, type Account, type SimProcess } from './sim.js';

export { expect };
export { ACCOUNTS, type Account, type SimRequest, type SimRule } from './sim.js';

interface WorkerFixtures {
  simProcess: SimProcess;
  simControl: Sim;
}

/** The console's stored session, as `signIn` stored it. */
export interface StoredSession {
  token: string;
  expires_at_ms: number;
  username: string;
  is_admin: boolean;
  must_change_password: boolean;
}

interface TestFixtures {
  /** The worker's simulator, reset to its fixtures before this test. */
  sim: Sim;
  /**
   * Signs the page in as the simulator's administrator or limited user: the
   * session is stored where the console keeps it before the page's first
   * load, so the console starts signed in. A later sign-out or reload in the
   * same tab is left alone. Call before the first `page.goto`.
   */
  signIn: (page: Page, who?: Account) => Promise<StoredSession>;
}

export const test = base.extend<TestFixtures, WorkerFixtures>({
  simProcess: [
    async ({}, use) => {
      const sim = await startSim();
      await use(sim);
      await sim.stop();
    },
    { scope: 'worker' },
  ],
  simControl: [
    async ({ simProcess }, use) => {
      const control = await Sim.connect(simProcess.baseURL);
      await use(control);
      await control.dispose();
    },
    { scope: 'worker' },
  ],
  baseURL: async ({ simProcess }, use) => use(simProcess.baseURL),
  // The street map's tiles come from the simulator: no page ever reaches the tile server.
  context: async ({ context, simProcess }, use) => {
    await context.route(`${TILE_SERVER}**`, (route) => serveTile(route, simProcess.baseURL));
    await use(context);
  },
  sim: [
    async ({ simControl }, use) => {
      await simControl.reset();
      await use(simControl);
    },
    { auto: true },
  ],
  signIn: async ({ sim }, use) => use((page, who = 'admin') => storeSession(page, sim, who)),
});

async function storeSession(page: Page, sim: Sim, who: Account): Promise<StoredSession> {
  const answer = await sim.login(who);
  const session: StoredSession = {
    token: answer.token,
    expires_at_ms: Date.parse(answer.expires_at),
    username: answer.username,
    is_admin: answer.is_admin,
    must_change_password: false,
  };
  await page.addInitScript((stored) => {
    if (sessionStorage.getItem('e2e.signed-in')) return;
    sessionStorage.setItem('e2e.signed-in', '1');
    localStorage.setItem('torvena.session', stored);
  }, JSON.stringify(session));
  return session;
}

/**
 * Installs the page clock for the console's timers (polls, toasts, session
 * checks), starting at `at` (default: now); call before the page loads.
 * Move it on with `page.clock.runFor` or `page.clock.fastForward`.
 */
export async function installClock(page: Page, at: Date | number = Date.now()): Promise<void> {
  await page.clock.install({ time: at });
}

/**
 * Stops the page's clock `aheadMs` after the page's own now, which on a busy
 * machine may already be past the test's: the page's clock ran on its own.
 */
export async function pausePageClock(page: Page, aheadMs: number): Promise<void> {
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + aheadMs);
}

/** Keeps a picture of the page with the test's results (build/e2e-results). */
export async function shot(page: Page, name: string, fullPage = false): Promise<void> {
  await page.screenshot({ path: test.info().outputPath(`${name}.png`), fullPage });
}

/**
 * Presses a shortcut key until what it opens is shown. A screen's key
 * listener is attached after its first paint, so on a busy machine a key
 * pressed as soon as the screen shows can arrive before anyone listens.
 */
export async function pressUntilShown(page: Page, key: string, shown: Locator): Promise<void> {
  await expect(async () => {
    if (!(await shown.isVisible())) await page.keyboard.press(key);
    await expect(shown).toBeVisible({ timeout: 5_000 });
  }).toPass();
}
