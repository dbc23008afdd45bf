// The devices list in Debian's Chromium against the recorder simulator:
// filters with their counts, search, the grid kept as the user's choice,
// and a failed read of the list shown with a way to try again.
import { expect, test } from './support/test';

test('cameras are filtered, searched and shown as a grid', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/devices');
  // The fixtures: four connected, one reconnecting and one failed.
  await expect(page.getByText('6 cameras · 4 online · 2 need attention')).toBeVisible();
  const filters = page.getByRole('group', { name: 'Filter cameras' });
  await filters.getByRole('button', { name: 'Issues 2' }).click();
  await expect(page.getByRole('row', { name: /Open details/ })).toHaveCount(2);
  await page.getByLabel('Search cameras').fill('front');
  await expect(page.getByText('No cameras match')).toBeVisible();
  await page.getByRole('button', { name: 'Clear filters' }).click();
  await expect(page.getByRole('row', { name: /Open details/ })).toHaveCount(6);

  await page.getByRole('group', { name: 'View' }).getByRole('button', { name: 'Grid' }).click();
  await expect(page.locator('.devices-tile')).toHaveCount(6);
  // The choice is written once the stored preferences were read, which may come after the grid shows.
  const written = async () => (await sim.requests('/v1/me/prefs')).filter((r) => r.method === 'PUT').map((r) => r.json);
  await expect.poll(written).toEqual([expect.objectContaining({ 'devices.view': 'grid' })]);
});

test('a failed read of the list is shown with Try again', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/devices');
  const rows = page.getByRole('row', { name: /Open details/ });
  await expect(rows).toHaveCount(6);
  // The failure lasts until the test ends it, so the console's own 10 s poll can't mend it first.
  await sim.script({ path: '/v1/cameras', method: 'GET', status: 500, json: { error: 'database busy' } });
  // Moving away and back opens the screen again, which reads the list afresh.
  await page.goto('/#/storage');
  await page.goto('/#/devices');
  const again = page.getByRole('button', { name: 'Try again' });
  await expect(again).toBeVisible();
  await expect(rows).toHaveCount(6);
  const asked = (await sim.requests('/v1/cameras')).length;
  await again.click();
  await expect.poll(async () => (await sim.requests('/v1/cameras')).length).toBeGreaterThan(asked);
  await expect(again).toBeVisible();

  await sim.control('DELETE', '/__sim/script');
  await expect(async () => {
    if (await again.count()) await again.click({ timeout: 2_000 });
    await expect(again).toHaveCount(0, { timeout: 2_000 });
  }).toPass();
  await expect(rows).toHaveCount(6);
});
