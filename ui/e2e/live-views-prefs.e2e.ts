// Saved views and tours against a recorder whose preferences fail: nothing
// is written until the stored lists were read, a refused write is reported
// and undone, and a monitor window waits for its tour instead of calling it gone.
import type { Page } from '@playwright/test';
import { startWithLayout } from './live-helpers.js';
import { storedPrefs, storePrefs } from './support/map.js';
import { expect, installClock, test, type StoredSession } from './support/test.js';

const PREFS = '/v1/me/prefs';
// Views of the offline camera only: no video plays while the page clock runs.
const STORED = {
  saved_views: [
    { id: 'v-one', name: 'Yard', cameras: ['cam-yard'] },
    { id: 'v-two', name: 'Yard again', cameras: ['cam-yard'] },
  ],
  camera_tours: [{ id: 't-1', name: 'Rounds', dwell_s: 10, mode: 'views', views: ['v-one', 'v-two'] }],
};
const NOT_READ = 'Your preferences could not be read from the recorder yet, so nothing was saved. Try again in a moment.';

async function openLive(page: Page, signIn: (page: Page) => Promise<StoredSession>): Promise<StoredSession> {
  const session = await signIn(page);
  await startWithLayout(page, ['cam-yard']);
  await page.goto('/#/live');
  await expect(page.getByText('1 of 6 cameras shown')).toBeVisible();
  return session;
}

async function saveView(page: Page, name: string) {
  await page.getByRole('button', { name: 'Views' }).click();
  await page.getByRole('menuitem', { name: 'Save current as view…' }).click();
  const dialog = page.getByRole('dialog', { name: 'Save view' });
  await dialog.getByLabel('Name').fill(name);
  await dialog.getByRole('button', { name: 'Save view' }).click();
  return dialog;
}

test('while the stored lists cannot be read nothing is saved; once read, a save keeps them', async ({ page, sim, signIn }) => {
  const { token } = await sim.login('admin');
  await storePrefs(page, sim, token, STORED);
  await sim.control('DELETE', '/__sim/requests');
  await sim.script({ path: PREFS, method: 'GET', status: 503, json: { error: 'busy' } });
  await installClock(page);
  await openLive(page, signIn);

  // The name is one the recorder already holds: the check could not know it yet, the save is refused all the same.
  const dialog = await saveView(page, 'Yard');
  await expect(dialog.getByText(NOT_READ)).toBeVisible();
  await expect(page.getByText('View saved')).toHaveCount(0);
  expect((await sim.requests(PREFS)).filter((r) => r.method === 'PUT')).toEqual([]);

  // The recorder answers again: the next read brings the lists, and the same name is now known to be taken.
  await sim.control('DELETE', '/__sim/script');
  expect(await storedPrefs(page, sim, token)).toEqual(STORED);
  await page.clock.runFor(5_000);
  await expect(dialog.getByText('A view with this name already exists.')).toBeVisible();
  await dialog.getByLabel('Name').fill('Everything');
  await dialog.getByRole('button', { name: 'Save view' }).click();
  await expect(page.getByText('View saved')).toBeVisible();
  const stored = await storedPrefs(page, sim, token);
  expect(stored.camera_tours).toEqual(STORED.camera_tours);
  expect((stored.saved_views as { name: string }[]).map((v) => v.name)).toEqual(['Yard', 'Yard again', 'Everything']);
});

test('a write the recorder refuses is reported and undone', async ({ page, sim, signIn }) => {
  const { token } = await sim.login('admin');
  await storePrefs(page, sim, token, STORED);
  await sim.script({ path: PREFS, method: 'PUT', status: 500, json: { error: 'preferences are read-only' } });
  await openLive(page, signIn);

  const dialog = await saveView(page, 'Everything');
  await expect(dialog.getByText('Preferences are read-only')).toBeVisible();
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  await page.getByRole('button', { name: 'Views' }).click();
  await expect(page.getByRole('menuitem', { name: 'Yard again' })).toBeVisible();
  await expect(page.getByRole('menuitem', { name: 'Everything' })).toHaveCount(0);

  await page.getByRole('menuitem', { name: 'Manage views…' }).click();
  const manage = page.getByRole('dialog', { name: 'Views and tours' });
  await manage.locator('.vt-row', { hasText: 'Yard again' }).getByRole('button', { name: 'Delete' }).click();
  const confirm = page.getByRole('dialog', { name: 'Delete view “Yard again”?' });
  await confirm.getByRole('button', { name: 'Delete view' }).click();
  await expect(confirm.getByText('Preferences are read-only')).toBeVisible();
  await confirm.getByRole('button', { name: 'Cancel' }).click();
  await expect(manage.locator('.vt-row', { hasText: 'Yard again' })).toBeVisible();
  await expect(page.getByText('View deleted')).toHaveCount(0);
  await expect(page.getByText('View saved')).toHaveCount(0);
  expect(await storedPrefs(page, sim, token)).toEqual(STORED);
});

test('a monitor window for a tour waits while the preferences cannot be read', async ({ page, sim, signIn }) => {
  const { token } = await sim.login('admin');
  await storePrefs(page, sim, token, STORED);
  await sim.script({ path: PREFS, method: 'GET', status: 503, json: { error: 'busy' } });
  await installClock(page);
  await signIn(page);
  await page.goto('/#/wall?m=1&tour=t-1');
  await expect(page.getByText('Monitor 1')).toBeVisible();
  await expect(page.locator('.monitor-waiting').getByRole('status', { name: 'Loading' })).toBeVisible();
  await expect(page.getByText('This tour no longer exists.')).toHaveCount(0);

  await sim.control('DELETE', '/__sim/script');
  await page.clock.runFor(5_000);
  await expect(page.locator('.monitor-title')).toHaveText('Monitor 1 · Rounds · Yard · 1 of 2');
  await expect(page.locator('.live-tile .tile-name')).toHaveText(['backyard']);
});
