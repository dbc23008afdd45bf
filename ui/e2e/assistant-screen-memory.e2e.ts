// The assistant's Memory in Debian's Chromium against the recorder simulator:
// a note added and listed by place, and a standing instruction about a person
// and her vehicle that is done, then made due again.
import { expect, test } from './support/test';

test('a note is added about one camera and listed under it', async ({ page, signIn }) => {
  await signIn(page, 'admin');
  await page.goto('/#/assistant/memory');
  await page.getByRole('tab', { name: /Notes/ }).click();
  await expect(page.getByText('No notes yet')).toBeVisible();
  // An empty tab keeps the add button at the head beside the empty state's own.
  await expect(page.getByRole('button', { name: 'Add note' })).toHaveCount(2);
  await page.locator('.memory-head').getByRole('button', { name: 'Add note' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add note' });
  await dialog.getByLabel('What to remember').fill('  The gardener comes on Fridays. ');
  await expect(dialog.getByText(/ 367 characters left\./)).toBeVisible();
  await dialog.getByLabel('About').selectOption({ index: 1 });
  const camera = (await dialog.getByLabel('About').locator('option:checked').textContent()) ?? '';
  await dialog.getByRole('button', { name: 'Add note' }).click();
  await expect(page.getByText('Note added')).toBeVisible();
  await expect(page.getByText('The gardener comes on Fridays.')).toBeVisible();
  await expect(page.locator('.card', { hasText: 'The gardener' }).getByText(camera, { exact: true })).toBeVisible();
});

test('an instruction about a person and her vehicle names only the person, and is made due again', async ({ page, sim, signIn }) => {
  await signIn(page, 'admin');
  await page.goto('/#/assistant/memory');
  await page.getByRole('tab', { name: /Instructions/ }).click();
  await page.locator('.memory-head').getByRole('button', { name: 'Add instruction' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add instruction' });
  await dialog.getByLabel('What to do').fill('Welcome Ann home.');
  await dialog.getByLabel('Ann').check();
  await dialog.getByLabel('Delivery Van').check();
  await expect(dialog.getByText(/The vehicle does not count by itself/)).toBeVisible();
  await dialog.getByRole('button', { name: 'Add instruction' }).click();
  await expect(page.getByText('Instruction added')).toBeVisible();
  await expect(page.getByText('Once a day · When Ann is recognised at any camera')).toBeVisible();
  await expect(page.getByText('Due', { exact: true })).toBeVisible();

  const [{ id }] = (await sim.control<{ memory: { instructions: { id: string }[] } }>('POST', '/__sim/memory', {})).memory.instructions;
  await sim.control('POST', `/__sim/ai/instructions/${id}/done`, { note: 'Said hello' });
  await page.reload();
  await page.getByRole('tab', { name: /Instructions/ }).click();
  await expect(page.getByText(/^Last done .*: Said hello$/)).toBeVisible();
  await expect(page.getByText('Done for today')).toBeVisible();
  await page.getByRole('button', { name: 'Make it due again' }).click();
  await expect(page.getByText('It is due again')).toBeVisible();
  await expect(page.getByText('Due', { exact: true })).toBeVisible();
});
