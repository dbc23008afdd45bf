// The investigation page's folder in Debian's Chromium against the simulator:
// items reordered, removed and put back in their place, and an answer of the
// assistant that adds to the folder showing there at once.
import type { APIRequestContext } from '@playwright/test';
import { expect, test } from './support/test';

const PAGE = '/#/investigations/case-shed';

async function addNotes(request: APIRequestContext, token: string, texts: string[]): Promise<string[]> {
  const ids: string[] = [];
  for (const text of texts) {
    const answer = await request.post('/v1/cases/case-shed/items', { headers: { authorization: `Bearer ${token}` }, data: { kind: 'note', text } });
    expect(answer.ok()).toBe(true);
    ids.push((await answer.json()).id);
  }
  return ids;
}

test('items are moved, removed and put back where they stood, each order reaching the recorder', async ({ page, request, sim, signIn }) => {
  const { token } = await signIn(page);
  const [one, two, three] = await addNotes(request, token, ['One', 'Two', 'Three']);
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(PAGE);
  const folder = page.getByRole('region', { name: 'Folder' });
  const texts = folder.locator('.folder-item .folder-text');
  await expect(texts).toHaveText(['One', 'Two', 'Three']);
  await expect(folder).toContainText('3 items');

  await folder.locator('.folder-item').first().getByRole('button', { name: 'Move Note down' }).click();
  await expect(texts).toHaveText(['Two', 'One', 'Three']);
  await expect.poll(async () => (await sim.requests('/v1/cases/case-shed/items/order')).map((r) => r.json)).toEqual([{ ids: [two, one, three] }]);
  await expect(folder.locator('.folder-item').first().getByRole('button', { name: 'Move Note up' })).toBeDisabled();

  // The middle one goes and comes back after its earlier neighbour.
  await folder.locator('.folder-item').nth(1).getByRole('button', { name: 'Remove Note from the folder' }).click();
  const toast = page.getByText('Removed the note from the folder');
  await expect(toast).toBeVisible();
  await expect(texts).toHaveText(['Two', 'Three']);
  await page.getByRole('button', { name: 'Undo' }).click();
  await expect(page.getByText('Put the note back in the folder')).toBeVisible();
  await expect(texts).toHaveText(['Two', 'One', 'Three']);
  const orders = (await sim.requests('/v1/cases/case-shed/items/order')).map((r) => (r.json as { ids: string[] }).ids);
  expect(orders).toHaveLength(2);
  expect(orders[1][0]).toBe(two);
  expect(orders[1][2]).toBe(three);
  const back = orders[1][1];
  expect([one, two, three]).not.toContain(back);
  // The item put back is the selected one.
  await expect(folder.locator('.folder-item[aria-current="true"] .folder-text')).toHaveText('One');
});

test('an answer that adds to the folder shows the new item before the answer is read again', async ({ page, sim, signIn }) => {
  await signIn(page);
  await sim.control('POST', '/__sim/case-chat', { adds: true });
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(PAGE);
  const folder = page.getByRole('region', { name: 'Folder' });
  await expect(folder).toContainText('Nothing in the folder yet');

  const composer = page.getByRole('textbox', { name: 'Message to the assistant about this investigation' });
  await expect(composer).toBeEnabled();
  await composer.fill('Find when the door opens');
  await composer.press('Enter');
  await expect(composer).toHaveValue('');
  await expect(folder).toContainText('Found by the assistant: the door opens at 21:04.');
  await expect(folder).toContainText('Added by copilot');
  await expect(page.getByRole('complementary', { name: 'Assistant' })).toContainText('The shed door opens at 21:04.');
  const chats = await sim.requests('/v1/cases/case-shed/chat');
  expect(chats.map((r) => r.json)).toEqual([{ message: 'Find when the door opens' }]);
});

test('a refused message goes back to the composer with the recorder’s reason', async ({ page, sim, signIn }) => {
  await signIn(page);
  await sim.control('POST', '/__sim/case-chat', { conflicts: 1 });
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(PAGE);
  const composer = page.getByRole('textbox', { name: 'Message to the assistant about this investigation' });
  await expect(composer).toBeEnabled();
  await composer.fill('Write a summary');
  await composer.press('Enter');
  await expect(page.getByText('The assistant is switched off on this recorder.')).toBeVisible();
  await expect(composer).toHaveValue('Write a summary');
  await expect(page.getByRole('button', { name: 'Open Assistant, Settings' })).toBeVisible();
});

test('a running answer is stopped from the composer and says it can be continued', async ({ page, sim, signIn }) => {
  await signIn(page);
  await sim.control('POST', '/__sim/case-chat', { hold: true });
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(PAGE);
  await page.getByRole('button', { name: 'What happened in this time window?' }).click();
  const assistant = page.getByRole('complementary', { name: 'Assistant' });
  await expect(assistant.getByText('What happened in this time window?')).toBeVisible();
  await assistant.getByRole('button', { name: 'Stop' }).click();
  await expect(assistant.getByText('Stopped. Send a message to continue.')).toBeVisible();
  await expect(assistant.getByRole('button', { name: 'Send' })).toBeVisible();
  const stops = async () => (await sim.requests()).filter((r) => r.path.endsWith('/stop')).map((r) => r.path);
  await expect.poll(stops).toEqual(['/v1/ai/conversations/case-conv-1/stop']);
});
