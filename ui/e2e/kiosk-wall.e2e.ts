// The kiosk wall's timing in Debian's Chromium against the recorder
// simulator, under the page clock: pages taking turns and the daily reload.
import type { Page } from '@playwright/test';
import { expect, installClock, test } from './support/test';
import type { Sim } from './support/sim';

/** Pairs the screen for these cameras and waits for its wall. */
async function pairedWall(page: Page, sim: Sim, cameraIds: string[]) {
  await page.goto('/#/kiosk');
  await expect(page.getByRole('heading', { name: 'Pair this screen' })).toBeVisible();
  const { requests } = await sim.control<{ requests: { code: string }[] }>('GET', '/__sim/pairing');
  const { token } = await sim.login('admin');
  const answer = await page.request.post('/v1/screens/requests/approve', {
    headers: { authorization: `Bearer ${token}` },
    data: { code: requests[0].code, name: 'Hall', camera_ids: cameraIds },
  });
  expect(answer.ok()).toBe(true);
  await page.clock.runFor(3_000);
  await expect(page.locator('.kiosk-cell[data-camera]').first()).toBeVisible();
}

test('10 cameras on 3 × 3 take turns every 30 s', async ({ page, sim }) => {
  await sim.control('POST', '/__sim/live', { cameras: 6 });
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
