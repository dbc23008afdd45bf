// What is typed on the storage screen is saved as shown: names stop at their
// limits as they are typed, Escape in a clip's rename saves nothing, and a
// disk check answered after its folder was changed counts for nothing.
import type { Page, Route } from '@playwright/test';
import { expect, test } from './support/test';

async function openStorage(page: Page, signIn: (page: Page) => Promise<unknown>) {
  await signIn(page);
  await page.goto('/#/storage');
  await expect(page.getByRole('heading', { name: 'Disks' })).toBeVisible();
  // The cards load on their own; once they have, their rows stop moving.
  await expect(page.getByRole('tab', { name: /Kept/ })).toBeVisible();
  await expect(page.getByText('755 GB across 4 cameras')).toBeVisible();
}

const sent = async (sim: { requests: (path: string) => Promise<{ method: string; json?: unknown }[]> }, path: string, method: string) =>
  (await sim.requests(path)).filter((r) => r.method === method).map((r) => r.json);

test('names typed past their limits show and save only what fits; Escape ends a clip rename without saving', async ({ page, sim, signIn }) => {
  await openStorage(page, signIn);

  // A disk's name: 80 characters, counted as people count them.
  await page.getByRole('button', { name: 'Actions for /mnt/archive' }).click();
  await page.getByRole('menuitem', { name: 'Rename' }).click();
  const rename = page.getByRole('dialog', { name: 'Rename disk' });
  const diskName = rename.getByLabel('Name');
  await diskName.fill('🙂'.repeat(80));
  await diskName.press('x');
  await expect(diskName).toHaveValue('🙂'.repeat(80));
  await rename.getByRole('button', { name: 'Save' }).click();
  await expect(page.getByText('Disk renamed.')).toBeVisible();
  expect(await sent(sim, '/v1/storage-volumes/vol-2', 'PATCH')).toEqual([{ name: '🙂'.repeat(80) }]);

  // A recording rule's name: 80.
  await page.getByRole('button', { name: 'New rule' }).first().click();
  const rule = page.getByRole('dialog', { name: 'New rule' });
  const ruleName = rule.getByLabel('Name');
  await ruleName.fill('r'.repeat(80));
  await ruleName.pressSequentially('st');
  await expect(ruleName).toHaveValue('r'.repeat(80));
  await rule.getByRole('button', { name: 'Create rule' }).click();
  await expect(page.getByText('Rule created')).toBeVisible();
  expect(await sent(sim, '/v1/recording-policies', 'POST')).toMatchObject([{ name: 'r'.repeat(80) }]);

  // A clip's name: 120; Escape gives up a rename, and its input going away saves nothing.
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Clips' }) });
  // The kept tab lists the one kept clip; while it is renamed its name is in the input.
  const kept = card.locator('.clip-row').first();
  await expect(kept).toContainText('Parcel delivery');
  await kept.getByRole('button', { name: 'Parcel delivery', exact: true }).click();
  await kept.getByLabel('Name of the clip').fill('Not this name');
  await page.keyboard.press('Escape');
  await expect(kept.getByRole('button', { name: 'Parcel delivery', exact: true })).toBeVisible();

  await kept.getByRole('button', { name: 'Parcel delivery', exact: true }).click();
  const clipName = kept.getByLabel('Name of the clip');
  await clipName.fill('c'.repeat(120));
  await clipName.press('d');
  await expect(clipName).toHaveValue('c'.repeat(120));
  await clipName.press('Enter');
  await expect(page.getByText('Clip renamed')).toBeVisible();
  expect(await sent(sim, '/v1/clips/clip-kept', 'PATCH')).toEqual([{ label: 'c'.repeat(120) }]);
});

test('a check answered after its folder changed is dropped; Enter checks; the new name keeps 80 characters', async ({ page, sim, signIn }) => {
  await openStorage(page, signIn);
  // The recorder's answers to folder checks are held here and let through one by one.
  const checks: Route[] = [];
  await page.route('**/v1/storage-volumes/test', (route) => void checks.push(route));
  const answer = async (route: Route) => {
    const finished = page.waitForEvent('requestfinished', (r) => r === route.request());
    await route.fulfill({ response: await route.fetch() });
    await finished;
  };

  await page.getByRole('button', { name: 'Add a disk' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add a disk' });
  const folder = dialog.getByLabel("Folder on the recorder's computer");
  await folder.fill('/mnt/nas/cameras');
  await folder.press('Enter');
  await expect(dialog.getByText('Writing a test file and reading it back…')).toBeVisible();
  await expect.poll(() => checks.length).toBe(1);

  // The folder changes while that check runs, and the new one is checked.
  await folder.fill('/mnt/usb');
  await expect(dialog.getByText('Writing a test file and reading it back…')).toBeHidden();
  await folder.press('Enter');
  await expect.poll(() => checks.length).toBe(2);
  await answer(checks[1]);
  const warning = dialog.getByRole('checkbox', { name: /too slow for every camera/ });
  await expect(warning).toBeVisible();
  const add = dialog.getByRole('button', { name: 'Add disk' });
  await expect(add).toBeDisabled();

  // The first folder's clean answer comes last: it neither replaces the report nor enables "Add disk".
  await answer(checks[0]);
  await expect(dialog.getByText('/mnt/nas/cameras')).toHaveCount(0);
  await warning.check();
  await expect(add).toBeEnabled();

  const name = dialog.getByLabel('Name');
  await name.fill('n'.repeat(80));
  await name.pressSequentially('xy');
  await expect(name).toHaveValue('n'.repeat(80));
  await add.click();
  await expect(page.getByText('Disk added.')).toBeVisible();
  expect(await sent(sim, '/v1/storage-volumes', 'POST')).toEqual([
    { path: '/mnt/usb', name: 'n'.repeat(80), create: false, adopt: false, accept_warnings: ['slow'] },
  ]);
  const asked = (await sim.requests('/v1/storage-volumes/test')).map((r) => (r.json as { path: string }).path);
  expect(asked.sort()).toEqual(['/mnt/nas/cameras', '/mnt/usb']);
});
