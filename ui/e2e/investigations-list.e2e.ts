// Investigations in Debian's Chromium against the simulator: the list with
// those needing review first, opening one by its row or its address, back and
// forward, and confirming one from its row without opening it.
import { expect, test } from './support/test';

const OPEN_KEY = 'torvena.investigations.open';
const stored = (page: import('@playwright/test').Page) => page.evaluate((key) => sessionStorage.getItem(key), OPEN_KEY);

test('back and forward move between the list and an investigation, and the section reopens the open one', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/#/investigations');
  const rows = page.locator('tbody tr');
  await expect(rows.first()).toContainText('Person at the gate after dark');
  await expect(rows).toHaveCount(2);

  await page.getByRole('button', { name: 'Shed door forced' }).click();
  await expect(page).toHaveURL(/#\/investigations\/case-shed$/);
  await expect(page.getByRole('heading', { name: 'Shed door forced' })).toBeVisible();
  expect(await stored(page)).toBe('case-shed');

  await page.goBack();
  await expect(rows.first()).toContainText('Person at the gate after dark');
  expect(await stored(page)).toBeNull();

  await page.goForward();
  await expect(page.getByRole('heading', { name: 'Shed door forced' })).toBeVisible();

  // Another section, then the investigations again: the open one comes back, named in place.
  const rail = page.getByRole('navigation', { name: 'Sections' });
  await rail.getByRole('button', { name: 'Live', exact: true }).click();
  await expect(page).toHaveURL(/#\/live/);
  const entries = await page.evaluate(() => history.length);
  await rail.getByRole('button', { name: 'Investigations', exact: true }).click();
  await expect(page).toHaveURL(/#\/investigations\/case-shed$/);
  await expect(page.getByRole('heading', { name: 'Shed door forced' })).toBeVisible();
  expect(await page.evaluate(() => history.length)).toBe(entries + 1);
});

test('an address that does not decode names nothing, and a row is confirmed without opening it', async ({ page, signIn, sim }) => {
  await signIn(page);
  await page.goto('/#/investigations/case%E0%A4%A');
  await expect(page.getByRole('group', { name: 'Which investigations to list' })).toBeVisible();
  expect(await stored(page)).toBeNull();

  await page.getByRole('button', { name: 'Confirm Person at the gate after dark' }).click();
  await expect(page.getByText('Confirmed. It stays open as an ordinary investigation.')).toBeVisible();
  await expect(page).toHaveURL(/#\/investigations\/case%E0%A4%A$/);
  await expect(page.getByRole('button', { name: 'Confirm Person at the gate after dark' })).toHaveCount(0);
  expect((await sim.requests('/v1/cases/case-auto/review')).map((r) => r.json)).toEqual([{ decision: 'confirm' }]);
});

test('a new investigation made from a name opens at once', async ({ page, signIn, sim }) => {
  await signIn(page);
  await page.goto('/#/investigations');
  await page.getByRole('button', { name: 'New investigation' }).click();
  const dialog = page.getByRole('dialog', { name: 'New investigation' });
  await expect(dialog.getByRole('button', { name: 'Create' })).toBeDisabled();
  await dialog.getByLabel('Name').fill('  Broken window  ');
  await dialog.getByRole('button', { name: 'Create' }).click();
  await expect(page.getByRole('heading', { name: 'Broken window' })).toBeVisible();
  await expect(page).toHaveURL(/#\/investigations\/case-\d+$/);
  expect((await sim.requests('/v1/cases')).filter((r) => r.method === 'POST').map((r) => r.json)).toEqual([{ title: 'Broken window' }]);
});
