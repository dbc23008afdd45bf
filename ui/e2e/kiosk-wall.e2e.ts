// The kiosk wall in Debian's Chromium against the recorder simulator, under
// the page clock: pages taking turns, saved views and tours as layouts,
// stills and covers on tiles, the menu's keys, and the daily reload.
import type { Page } from '@playwright/test';
import { expect, installClock, test } from './support/test';
import type { Sim } from './support/sim';
import { makeLiveMedia } from './live-helpers';

test.beforeAll(() => makeLiveMedia());

/** Pairs the screen for these cameras (its account having `prefs`) and waits for its wall. */
async function pairedWall(page: Page, sim: Sim, cameraIds: string[], prefs?: object) {
  await page.goto('/#/kiosk');
  await expect(page.getByRole('heading', { name: 'Pair this screen' })).toBeVisible();
  const { requests } = await sim.control<{ requests: { code: string }[] }>('GET', '/__sim/pairing');
  const { token } = await sim.login('admin');
  const answer = await page.request.post('/v1/screens/requests/approve', {
    headers: { authorization: `Bearer ${token}` },
    data: { code: requests[0].code, name: 'Hall', camera_ids: cameraIds },
  });
  expect(answer.ok()).toBe(true);
  if (prefs) await sim.control('POST', `/__sim/screens/${((await answer.json()) as { id: string }).id}/prefs`, prefs);
  await page.clock.runFor(3_000);
  await expect(page.locator('.kiosk-cell[data-camera]').first()).toBeVisible();
}

test('10 cameras on 3 × 3 take turns every 30 s', async ({ page, sim }) => {
  // The six cameras of the fixtures and four more.
  await sim.control('POST', '/__sim/live', { cameras: 4 });
  const { token } = await sim.login('admin');
  const cameras = (await (await page.request.get('/v1/cameras', { headers: { authorization: `Bearer ${token}` } })).json()) as
    | { items?: { id: string }[] }
    | { id: string }[];
  const ids = (Array.isArray(cameras) ? cameras : (cameras.items ?? [])).map((c) => c.id);
  expect(ids).toHaveLength(10);
  await page.addInitScript(() => localStorage.setItem('torvena.kiosk', JSON.stringify({ layout: 'grid3', cycleS: 30 })));
  await installClock(page);
  await pairedWall(page, sim, ids);

  const tiles = page.locator('.kiosk-cell[data-camera]');
  const cells = page.locator('.kiosk-cell');
  await expect(tiles).toHaveCount(9);
  await expect(cells).toHaveCount(9);
  await page.clock.runFor(29_000);
  await expect(tiles).toHaveCount(9);
  await page.clock.runFor(1_000);
  await expect(tiles).toHaveCount(1);
  await expect(cells).toHaveCount(9);
  await page.clock.runFor(30_000);
  await expect(tiles).toHaveCount(9);
});

test('the wall reloads once at 04:00', async ({ page, sim }) => {
  // Local time of the browser (Europe/Berlin): 03:59 on a winter day.
  await installClock(page, new Date('2026-01-15T02:59:00Z'));
  await pairedWall(page, sim, ['cam-front']);
  let loads = 0;
  page.on('load', () => loads++);

  await page.clock.runFor(30_000);
  expect(loads).toBe(0);
  await page.clock.runFor(60_000);
  await expect.poll(() => loads).toBe(1);
  await expect(page.locator('.kiosk-cell[data-camera="cam-front"]')).toBeVisible();
  await page.clock.runFor(120_000);
  await expect(page.locator('.kiosk-cell[data-camera="cam-front"]')).toBeVisible();
  expect(loads).toBe(1);
});

const shownCameras = (page: Page) => page.locator('.kiosk-cell[data-camera]').evaluateAll((cells) => cells.map((c) => c.getAttribute('data-camera')));
const menu = (page: Page) => page.getByRole('dialog', { name: 'Screen menu' });

async function holdToOpenMenu(page: Page) {
  await page.mouse.move(200, 200);
  await page.mouse.down();
  await page.clock.runFor(2_100);
  await page.mouse.up();
  await expect(menu(page)).toBeVisible();
}

test("a saved view of the screen's account is its layout, and a tour chosen in the menu steps at its own pace", async ({ page, sim }) => {
  const prefs = {
    saved_views: [
      { id: 'v1', name: 'Doors', cameras: ['cam-garage', 'cam-front'] },
      { id: 'v2', name: 'Drive', cameras: ['cam-drive'] },
    ],
    camera_tours: [{ id: 't1', name: 'Round', dwell_s: 10, mode: 'views', views: ['v2', 'v1'] }],
  };
  await page.addInitScript(() => localStorage.setItem('torvena.kiosk', JSON.stringify({ layout: 'view:v1', cycleS: 20 })));
  await installClock(page);
  await pairedWall(page, sim, ['cam-front', 'cam-garage', 'cam-drive', 'cam-yard'], prefs);
  await expect.poll(() => shownCameras(page)).toEqual(['cam-garage', 'cam-front']);

  await holdToOpenMenu(page);
  await expect(menu(page).getByRole('button', { name: 'Doors' })).toHaveAttribute('aria-pressed', 'true');
  await menu(page).getByRole('button', { name: 'Round (tour)' }).click();
  await expect(menu(page)).toContainText('This tour sets its own time: 10 s a step.');
  await menu(page).getByRole('button', { name: 'Done' }).click();
  await expect.poll(() => shownCameras(page)).toEqual(['cam-drive']);
  await page.clock.runFor(10_000);
  await expect.poll(() => shownCameras(page)).toEqual(['cam-garage', 'cam-front']);
  expect(await page.evaluate(() => localStorage.getItem('torvena.kiosk'))).toBe(JSON.stringify({ layout: 'tour:t1', cycleS: 20 }));
});

test("a tile whose video fails shows the recorder's still, and a playing tile its privacy covers", async ({ page, sim }) => {
  await sim.control('POST', '/__sim/live', { hls_errors: { garage: 500, garage_sub: 500 } });
  await installClock(page);
  await pairedWall(page, sim, ['cam-front', 'cam-garage']);

  const garage = page.locator('.kiosk-cell[data-camera="cam-garage"]');
  await expect(garage.locator('.kiosk-note')).toHaveText('Reconnecting', { timeout: 30_000 });
  const still = garage.locator('img.kiosk-picture');
  await expect(still).toHaveAttribute('src', /^blob:/);
  // The simulator's still is 16 × 9: the recorder's picture, not a frame of the tile's own.
  await expect.poll(() => still.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(16);
  expect((await sim.requests('/v1/recorder/cameras/cam-garage/snapshot'))[0].query).toContainEqual(['width', '960']);

  const front = page.locator('.kiosk-cell[data-camera="cam-front"]');
  await expect(front.locator('.cover-svg polygon')).toHaveCount(1, { timeout: 30_000 });
  await expect(front.locator('img.kiosk-picture')).toHaveCount(0);
});

test("the menu's arrow keys walk its buttons, and the held key that opened it presses nothing", async ({ page, sim }) => {
  // A view deleted since the screen chose it: every camera, marked as "All cameras".
  await page.addInitScript(() => localStorage.setItem('torvena.kiosk', JSON.stringify({ layout: 'view:gone', cycleS: 20 })));
  await installClock(page);
  await pairedWall(page, sim, ['cam-front']);

  await page.keyboard.down('Enter');
  await page.clock.runFor(2_100);
  await expect(menu(page)).toBeVisible();
  const chosen = menu(page).getByRole('button', { name: 'All cameras' });
  await expect(chosen).toBeFocused();
  await expect(chosen).toHaveAttribute('aria-pressed', 'true');
  // The key still held repeats, then is let go: neither presses the focused button,
  // which would have stored "auto" in place of the deleted view.
  await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');
  expect(await page.evaluate(() => JSON.parse(localStorage.getItem('torvena.kiosk')!).layout)).toBe('view:gone');

  const focused = () => page.evaluate(() => document.activeElement?.textContent || document.activeElement?.getAttribute('aria-label'));
  const steps: [string, string][] = [
    ['ArrowRight', '2 × 2'],
    ['ArrowDown', '3 × 3'],
    ['ArrowUp', '2 × 2'],
    ['ArrowLeft', 'All cameras'],
    ['ArrowLeft', 'Close'],
    // Around the end to the last button, and back.
    ['ArrowUp', 'Done'],
    ['ArrowDown', 'Close'],
  ];
  for (const [key, name] of steps) {
    await page.keyboard.press(key);
    expect(await focused(), key).toBe(name);
  }
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  await expect(menu(page)).toHaveCount(0);
});

test.describe('in a window smaller than the screen', () => {
  test.use({ viewport: { width: 1280, height: 720 }, screen: { width: 1920, height: 1080 } });

  test('a tap makes the wall full screen, and leaving it from the menu stops the asking', async ({ page, sim }) => {
    await installClock(page);
    await pairedWall(page, sim, ['cam-front']);
    const hint = page.locator('.kiosk-hint');
    await expect(hint).toHaveText('Tap for full screen. Press and hold for 2 seconds for the menu.');
    await page.clock.runFor(10_000);
    await expect(hint).toHaveText('Tap for full screen.');

    const fullScreen = () => page.evaluate(() => !!document.fullscreenElement);
    await page.mouse.click(300, 300);
    await expect.poll(fullScreen).toBe(true);
    await expect(hint).toHaveCount(0);

    await holdToOpenMenu(page);
    await menu(page).getByRole('button', { name: 'Leave full screen' }).click();
    await expect.poll(fullScreen).toBe(false);
    await menu(page).getByRole('button', { name: 'Done' }).click();
    // No tap hint once the wish is off.
    await expect(hint).toHaveCount(0);
    await page.mouse.click(300, 300);
    await expect(menu(page)).toHaveCount(0);
    expect(await fullScreen()).toBe(false);
  });
});
