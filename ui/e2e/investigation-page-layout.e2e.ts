// The investigation page at three widths in Debian's Chromium against the
// simulator: panes side by side when wide, tabs at 1,099 px, and on a phone
// the folder first with the header's actions moved into its menu. Also an
// investigation that no longer exists, and the details dialog.
import { expect, shot, test } from './support/test';

test('wide, the panes sit side by side and hiding one is remembered', async ({ page, signIn }) => {
  await signIn(page);
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/#/investigations/case-shed');
  await expect(page.getByRole('heading', { name: 'Shed door forced' })).toBeVisible();
  await expect(page.getByText('Open', { exact: true })).toBeVisible();
  await expect(page.getByText(/holds .* of footage · opened by you$/)).toBeVisible();
  const assistant = page.getByRole('complementary', { name: 'Assistant' });
  const folder = page.getByRole('region', { name: 'Folder' });
  await expect(assistant).toBeVisible();
  await expect(folder).toBeVisible();
  await expect(page.getByRole('tablist')).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Download', exact: true })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Close', exact: true })).toBeVisible();
  await shot(page, 'investigation-wide');

  await page.locator('.investigation-actions').getByRole('button', { name: 'Hide the assistant' }).click();
  await expect(assistant).toHaveCount(0);
  expect(await page.evaluate(() => localStorage.getItem('torvena.investigations.panes'))).toBe('{"chat":false,"folder":true}');
  await page.reload();
  await expect(page.getByRole('button', { name: 'Show the assistant' })).toBeVisible();
  await expect(assistant).toHaveCount(0);
});

test('at 1,099 px tabs choose the pane, the player first', async ({ page, signIn }) => {
  await signIn(page);
  await page.setViewportSize({ width: 1099, height: 800 });
  await page.goto('/#/investigations/case-shed');
  const tabs = page.getByRole('tablist');
  await expect(tabs.getByRole('tab')).toHaveText(['Player', 'Assistant', /^Folder/]);
  await expect(tabs.getByRole('tab', { name: 'Player' })).toHaveAttribute('aria-selected', 'true');
  await expect(page.getByRole('button', { name: 'Hide the assistant' })).toHaveCount(0);
  await tabs.getByRole('tab', { name: /^Folder/ }).click();
  await expect(page.getByRole('region', { name: 'Folder' })).toBeVisible();
  await tabs.getByRole('tab', { name: 'Assistant' }).click();
  await expect(page.getByRole('region', { name: 'Folder' })).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Find this person on the other cameras' })).toBeVisible();
  await shot(page, 'investigation-narrow');
});

test('on a phone the folder comes first and the header’s actions are in its menu', async ({ page, signIn }) => {
  await signIn(page);
  await page.setViewportSize({ width: 390, height: 800 });
  await page.goto('/#/investigations/case-shed');
  await expect(page.getByRole('tab', { name: /^Folder/ })).toHaveAttribute('aria-selected', 'true');
  await expect(page.getByRole('button', { name: 'Download', exact: true })).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Close', exact: true })).toHaveCount(0);
  await page.getByRole('button', { name: 'More actions' }).click();
  await expect(page.getByRole('menuitem')).toHaveText([
    'Build the download',
    'Close investigation',
    'Rename or set the time covered',
    'Delete investigation',
  ]);
  await page.getByRole('menuitem', { name: 'Build the download' }).click();
  await expect(page.getByText('Building the download')).toBeVisible();
  await page.getByRole('button', { name: 'More actions' }).click();
  await expect(page.getByRole('menuitem', { name: 'Build the download' })).toHaveCount(0);
  await shot(page, 'investigation-phone');
});

test('an investigation that no longer exists says so without a retry', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/#/investigations/case-gone');
  await expect(page.getByText('This investigation no longer exists. It may have been deleted.')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Try again' })).toHaveCount(0);
  await page.getByRole('region', { name: 'Investigations' }).getByRole('button', { name: 'Investigations' }).click();
  await expect(page).toHaveURL(/#\/investigations$/);
});

test('the details dialog checks both times and saves the name alone when both are cleared', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/#/investigations/case-shed');
  await page.getByRole('button', { name: 'More actions' }).click();
  await page.getByRole('menuitem', { name: 'Rename or set the time covered' }).click();
  const dialog = page.getByRole('dialog', { name: 'Investigation details' });
  const to = dialog.getByLabel('To');
  // The browser leaves ":00" seconds out of the value it reads back.
  await expect(to).toHaveValue(/^\d{4}-\d\d-\d\dT\d\d:\d\d(:\d\d)?$/);
  await to.fill('');
  await expect(dialog.getByText('Set both the start and the end, or neither.')).toBeVisible();
  await expect(dialog.getByRole('button', { name: 'Save' })).toBeDisabled();
  await dialog.getByLabel('Time covered, from').fill('');
  await dialog.getByLabel('Name').fill('  Shed door forced open ');
  await dialog.getByRole('button', { name: 'Save' }).click();
  await expect(dialog).toHaveCount(0);
  await expect(page.getByRole('heading', { name: 'Shed door forced open' })).toBeVisible();
  const patches = (await sim.requests('/v1/cases/case-shed')).filter((r) => r.method === 'PATCH').map((r) => r.json);
  expect(patches).toEqual([{ title: 'Shed door forced open' }]);
});

test('an account that can only read sees no changes offered anywhere on the page', async ({ page, signIn }) => {
  await signIn(page, 'limited');
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/#/investigations/case-shed');
  await expect(page.getByRole('heading', { name: 'Shed door forced' })).toBeVisible();
  await expect(page.getByText('Your account can read investigations but not change them. Asking the assistant here is for operators.')).toBeVisible();
  await expect(page.getByRole('region', { name: 'Folder' })).toContainText('Your account can read investigations but not change them.');
  await expect(page.getByRole('region', { name: 'Folder' })).toContainText('Nothing has been added to this investigation.');
  await expect(page.getByRole('button', { name: 'Add clip' })).toBeDisabled();
  for (const name of ['Close', 'Download', 'More actions', 'Add note', 'Write one'])
    await expect(page.getByRole('button', { name, exact: true })).toHaveCount(0);
});

test('deleting an open investigation names the footage it releases and goes back to the list', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/#/investigations/case-shed');
  await page.getByRole('button', { name: 'More actions' }).click();
  await page.getByRole('menuitem', { name: 'Delete investigation' }).click();
  const dialog = page.getByRole('dialog', { name: 'Delete “Shed door forced”?' });
  await expect(dialog).toContainText('This removes the folder with its 0 items, the notes,');
  await expect(dialog).toContainText(/of footage it holds is released, so the recorder's normal retention can remove it\. The recordings themselves are not deleted\./);
  await dialog.getByRole('button', { name: 'Delete investigation' }).click();
  await expect(page.getByText('Investigation deleted')).toBeVisible();
  await expect(page).toHaveURL(/#\/investigations$/);
  expect((await sim.requests('/v1/cases/case-shed')).filter((r) => r.method === 'DELETE')).toHaveLength(1);
});
