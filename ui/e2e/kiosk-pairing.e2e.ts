// The wall screen's pairing in Debian's Chromium against the recorder
// simulator: a code approved by an administrator, a key kept across reloads,
// a refused key replaced by a new one, and no session left in storage.
import type { Page } from '@playwright/test';
import { expect, installClock, test } from './support/test';
import type { Sim } from './support/sim';

interface Pairing {
  requests: { request_id: string; code: string; status: string }[];
  screens: { id: string; name: string }[];
}

const pairing = (sim: Sim) => sim.control<Pairing>('GET', '/__sim/pairing');

async function approve(page: Page, sim: Sim, code: string) {
  const { token } = await sim.login('admin');
  const answer = await page.request.post('/v1/screens/requests/approve', {
    headers: { authorization: `Bearer ${token}` },
    data: { code, name: 'Hall TV', camera_ids: ['cam-front'] },
  });
  expect(answer.ok()).toBe(true);
}

/** The approved screen's one camera on its wall. */
const wallTile = (page: Page) => page.locator('.kiosk-cell[data-camera="cam-front"]');

/** The code the screen shows, as the recorder gave it. */
async function shownCode(page: Page, sim: Sim): Promise<string> {
  await expect(page.getByRole('heading', { name: 'Pair this screen' })).toBeVisible();
  const { requests } = await pairing(sim);
  const code = requests.at(-1)!.code;
  await expect(page.getByLabel(`Code ${[...code].join(' ')}`)).toHaveText(`${code.slice(0, 3)} ${code.slice(3)}`);
  return code;
}

/** A screen paired by an administrator, showing its wall. */
async function pairedScreen(page: Page, sim: Sim) {
  await installClock(page);
  await page.goto('/#/kiosk');
  await approve(page, sim, await shownCode(page, sim));
  await page.clock.runFor(3_000);
  await expect(wallTile(page)).toBeVisible();
}

/** The public keys of the pairing requests so far, in order. */
const requestedKeys = async (sim: Sim) =>
  (await sim.requests('/v1/screens/requests')).filter((r) => r.method === 'POST').map((r) => JSON.parse(r.body).public_key as string);

test('a screen paired by its code signs in with its own key, again after a reload', async ({ page, sim }) => {
  await installClock(page);
  await page.goto('/#/kiosk');
  await expect(page).toHaveTitle('Torvena screen');
  const code = await shownCode(page, sim);
  await expect(page.getByText(/Waiting for approval · new code in (10:00|9:5\d)/)).toBeVisible();

  await approve(page, sim, code);
  await page.clock.runFor(3_000);
  await expect(wallTile(page)).toBeVisible();
  expect(await sim.requests('/v1/auth/device-login')).toHaveLength(1);


  await page.reload();
  await expect(wallTile(page)).toBeVisible();
  expect((await pairing(sim)).requests).toHaveLength(1);
  expect(await sim.requests('/v1/auth/device-login')).toHaveLength(2);
});

test('a screen the recorder no longer knows gets a new key and a new code', async ({ page, sim }) => {
  await pairedScreen(page, sim);

  const { token } = await sim.login('admin');
  const { screens } = await pairing(sim);
  await page.request.delete(`/v1/screens/${screens[0].id}`, { headers: { authorization: `Bearer ${token}` } });
  await page.reload();
  await page.clock.runFor(2_000);
  const code = await shownCode(page, sim);
  expect(code).not.toBe((await pairing(sim)).requests[0].code);
  const [first, second] = await requestedKeys(sim);
  expect(second).not.toBe(first);
});

test('a sign-in refused at login, even with a fresh challenge, gives a new key and a new code', async ({ page, sim }) => {
  await pairedScreen(page, sim);

  await sim.control('POST', '/__sim/pairing', { refuse_login: true });
  await page.reload();
  // The key is forgotten 2 s after the refusal, on the page's clock.
  const heading = page.getByRole('heading', { name: 'Pair this screen' });
  await expect(async () => {
    await page.clock.runFor(500);
    await expect(heading).toBeVisible({ timeout: 1_000 });
  }).toPass();
  // One refusal is tried again with a new challenge; the second ends the key.
  expect(await sim.requests('/v1/auth/device-challenge')).toHaveLength(3);
  expect(await sim.requests('/v1/auth/device-login')).toHaveLength(3);
  const code = await shownCode(page, sim);
  const [first, second] = await requestedKeys(sim);
  expect(second).not.toBe(first);

  // The new key pairs like any new screen.
  await sim.control('POST', '/__sim/pairing', { refuse_login: false });
  await approve(page, sim, code);
  await page.clock.runFor(3_000);
  await expect(wallTile(page)).toBeVisible();
});

test('a long press opens the menu, and leaving the kiosk leaves no session behind', async ({ page, sim }) => {
  await pairedScreen(page, sim);

  await page.mouse.move(200, 200);
  await page.mouse.down();
  await page.clock.runFor(1_000);
  await expect(page.getByRole('dialog', { name: 'Screen menu' })).toHaveCount(0);
  await page.clock.runFor(1_100);
  await page.mouse.up();
  const menu = page.getByRole('dialog', { name: 'Screen menu' });
  await expect(menu).toBeVisible();
  await expect(menu).toContainText('Every camera fits on one page, so nothing turns.');

  await menu.getByRole('button', { name: 'Exit kiosk' }).click();
  await expect(page).toHaveURL(/#\/$/);
  // Whoever walks up to the screen finds the sign-in, not a signed-in console. Leaving the kiosk reloads
  // the page, so storage is read once the console's sign-in is there.
  await expect(page.getByLabel('Username')).toBeVisible();
  const stored = await page.evaluate(() => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }));
  expect(stored).not.toMatch(/token/i);
});

test('the wall reloads once for a new recorder version', async ({ page, sim }) => {
  await pairedScreen(page, sim);
  let loads = 0;
  page.on('load', () => loads++);

  await page.clock.runFor(30_000);
  expect(loads).toBe(0);
  await sim.control('POST', '/__sim/version', { version: '9.9.9' });
  await page.clock.runFor(30_000);
  await expect.poll(() => loads).toBe(1);
  await expect(wallTile(page)).toBeVisible();
  await page.clock.runFor(60_000);
  await expect(wallTile(page)).toBeVisible();
  expect(loads).toBe(1);
});
