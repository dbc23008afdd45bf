// Fields with a limit in Debian's Chromium against the recorder simulator:
// typing past the limit is refused at once, so what the field shows is what
// reaches the recorder; limits and counters count characters as people do
// (an emoji is one); the screen code keeps the digits of a pasted text.
import type { Locator, Page } from '@playwright/test';
import { expect, test } from './support/test';

const posted = async (sim: { requests: (path: string) => Promise<{ method: string; json?: unknown }[]> }, path: string, method = 'POST') =>
  (await sim.requests(path)).filter((r) => r.method === method).map((r) => r.json);

/** Types more at the caret, the way a key or a paste would. */
const typeMore = (page: Page, text: string) => page.keyboard.insertText(text);

/** The field's text right after typing: the field itself refuses what does not fit, before anything else draws it again. */
const valueNow = (field: Locator) => field.inputValue();

test('the investigation folder keeps a caption to 500 characters and a note to 10,000, as shown', async ({ page, request, sim, signIn }) => {
  const { token } = await signIn(page);
  const snapshot = await request.post('/v1/cases/case-shed/items', {
    headers: { authorization: `Bearer ${token}` },
    data: { kind: 'snapshot', camera_id: 'cam-front', from: new Date(Date.now() - 60_000).toISOString() },
  });
  const { id } = (await snapshot.json()) as { id: string };
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/#/investigations/case-shed');
  const folder = page.getByRole('region', { name: 'Folder' });

  await folder.getByRole('button', { name: 'Add a caption to Snapshot · Front door' }).click();
  const caption = folder.getByLabel('Caption for Snapshot · Front door');
  await caption.fill('c'.repeat(500));
  await typeMore(page, 'd');
  expect(await valueNow(caption)).toBe('c'.repeat(500));
  await caption.press('Enter');
  await expect(folder.getByText('c'.repeat(500))).toBeVisible();
  expect(await posted(sim, `/v1/cases/case-shed/items/${id}`, 'PATCH')).toEqual([{ caption: 'c'.repeat(500) }]);

  await folder.getByRole('button', { name: 'Add note' }).click();
  const note = folder.getByLabel('New note');
  await note.fill('n'.repeat(10_000));
  await typeMore(page, 'more');
  expect(await valueNow(note)).toBe('n'.repeat(10_000));
  await note.press('Enter');
  await expect(folder.locator('.folder-text', { hasText: 'nnnn' })).toBeVisible();
  expect(await posted(sim, '/v1/cases/case-shed/items')).toContainEqual({ kind: 'note', text: 'n'.repeat(10_000) });
});

test('a Memory note of emoji counts each as one character and keeps 400 of them', async ({ page, sim, signIn }) => {
  await signIn(page, 'admin');
  await page.goto('/#/assistant/memory');
  await page.getByRole('tab', { name: /Notes/ }).click();
  await page.locator('.memory-head').getByRole('button', { name: 'Add note' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add note' });
  const text = dialog.getByLabel('What to remember');
  await text.fill('🦊'.repeat(200));
  await expect(dialog.getByText(/ 200 characters left\./)).toBeVisible();
  await typeMore(page, '🦊'.repeat(200));
  await expect(dialog.getByText(/ 0 characters left\./)).toBeVisible();
  await typeMore(page, '🦊');
  await expect(text).toHaveValue('🦊'.repeat(400));
  await dialog.getByRole('button', { name: 'Add note' }).click();
  await expect(page.getByText('Note added')).toBeVisible();
  expect(await posted(sim, '/v1/ai/memory/notes')).toEqual([{ text: '🦊'.repeat(400) }]);
});

test('the screen code keeps the digits of a pasted "Code: 123-45" and refuses a stray letter', async ({ page, request, sim, signIn }) => {
  const asked = await request.post('/v1/screens/requests', { data: { name: 'TV (Chrome)', public_key: 'c2NyZWVu' } });
  const { code } = (await asked.json()) as { code: string };
  await signIn(page);
  await page.goto('/#/settings/screens');
  await page.getByRole('button', { name: 'Add screen' }).first().click();
  const dialog = page.getByRole('dialog', { name: 'Add screen' });
  await dialog.getByLabel('Code').focus();
  await typeMore(page, `Code: ${code.slice(0, 3)}-${code.slice(3, 5)}`);
  await expect(dialog.getByLabel('Code')).toHaveValue(`${code.slice(0, 3)} ${code.slice(3, 5)}`);
  await dialog.getByLabel('Code').press('a');
  await expect(dialog.getByLabel('Code')).toHaveValue(`${code.slice(0, 3)} ${code.slice(3, 5)}`);
  await dialog.getByLabel('Code').press(code[5]);
  await expect(dialog.getByLabel('Code')).toHaveValue(`${code.slice(0, 3)} ${code.slice(3)}`);
  await dialog.getByLabel('Name').fill('Hall TV');
  await dialog.getByRole('button', { name: 'Add screen' }).click();
  await expect(page.getByText('Hall TV added')).toBeVisible();
  expect(await posted(sim, '/v1/screens/requests/approve')).toMatchObject([{ code, name: 'Hall TV' }]);
});
