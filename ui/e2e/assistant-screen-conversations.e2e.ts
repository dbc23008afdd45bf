// The assistant's page in Debian's Chromium against the recorder simulator:
// conversations kept and listed, renamed and deleted while shown, one the
// recorder answers under another id, and a recorder that keeps none.
import type { Page } from '@playwright/test';
import { expect, test } from './support/test';

const list = (page: Page) => page.getByRole('navigation', { name: 'Conversations' });
const title = (page: Page) => page.locator('.assistant-title h1');

async function ask(page: Page, text: string) {
  const box = page.getByLabel('Message to the assistant');
  await box.fill(text);
  await box.press('Enter');
}

test('a kept conversation is listed, renamed and deleted while it is shown', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/ai/conversations', { id: 'c1', messages: 2 });
  await signIn(page, 'admin');
  await page.goto('/#/assistant');
  await expect(page.getByText(/What do you want to know\?/)).toBeVisible();

  await list(page).getByRole('button', { name: /^Seeded/ }).click();
  await expect(page).toHaveURL(/#\/assistant\/c\/c1$/);
  await expect(list(page).getByRole('heading', { name: 'Today' })).toBeVisible();
  await expect(title(page)).toHaveText('Seeded');
  await expect(page.getByText('Question 1')).toBeVisible();
  await expect(page.locator('.chat-message.user').getByRole('button', { name: 'Copy' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Retry' })).toBeVisible();

  await page.getByRole('button', { name: 'Rename this chat' }).click();
  const field = page.getByLabel('Name of the conversation');
  await expect(field).toBeFocused();
  await field.fill('Van at the gate');
  await field.press('Enter');
  await expect(title(page)).toHaveText('Van at the gate');
  await expect(list(page).getByText('Van at the gate')).toBeVisible();
  expect((await sim.requests('/v1/ai/conversations/c1')).filter((r) => r.method === 'PATCH').map((r) => r.json)).toEqual([
    { title: 'Van at the gate' },
  ]);

  await page.getByRole('button', { name: 'Delete this chat' }).click();
  const dialog = page.getByRole('dialog', { name: 'Delete “Van at the gate”?' });
  await dialog.getByRole('button', { name: 'Delete chat' }).click();
  await expect(page.getByText('Chat deleted')).toBeVisible();
  await expect(page).toHaveURL(/#\/assistant$/);
  await expect(title(page)).toHaveText('New chat');
  await expect(list(page).getByText('No chats yet. What you ask is kept here until you delete it.')).toBeVisible();
});

test('a recorder that keeps no conversations says so, keeps Activity and offers no Retry', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/ai', { kept: false, answer: 'Nobody came.' });
  await signIn(page, 'admin');
  await page.goto('/#/assistant');
  await expect(list(page).getByText(/This recorder does not keep conversations/)).toBeVisible();
  await expect(list(page).getByRole('button', { name: 'Activity' })).toBeVisible();

  await ask(page, 'Was anyone at the gate?');
  await expect(page.getByText('Nobody came.')).toBeVisible();
  await expect(title(page)).toHaveText('Was anyone at the gate?');
  await expect(page.locator('.chat-message.assistant').getByRole('button', { name: 'Copy' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Retry' })).toHaveCount(0);
});

test('a route to Memory for a user without settings rights shows Chat', async ({ page, signIn }) => {
  await signIn(page, 'limited');
  await page.goto('/#/assistant/memory');
  await expect(title(page)).toHaveText('New chat');
  await expect(page.getByRole('group', { name: 'Part of the Assistant page' })).toHaveCount(0);
});

test('a kept conversation answered under another id stays shown, and its address follows', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/ai/conversations', { id: 'c1', messages: 2 });
  await signIn(page, 'admin');
  await page.goto('/#/assistant/c/c1');
  await expect(page.getByText('Question 1')).toBeVisible();

  await sim.control('POST', '/__sim/ai', { session_id: 'c2', answer: 'Still the same gate.' });
  await ask(page, 'And after that?');
  await expect(page.getByText('Still the same gate.')).toBeVisible();
  await expect(page).toHaveURL(/#\/assistant\/c\/c2$/);
  const thread = page.getByLabel('Chat with the assistant');
  await expect(thread.getByText('Question 1')).toBeVisible();
  await expect(thread.getByText('And after that?')).toBeVisible();
  expect((await sim.requests('/v1/ai/chat')).map((r) => r.json)).toEqual([{ session_id: 'c1', message: 'And after that?' }]);
});

test('after a dropped answer on a recorder that keeps no conversations, nothing says it is still answering', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/ai', { kept: false, mode: 'destroy' });
  await signIn(page, 'admin');
  await page.goto('/#/assistant');
  await ask(page, 'Was anyone at the gate?');
  await expect(page.getByText('The connection was lost. The assistant may still be answering.')).toBeVisible();

  await sim.control('POST', '/__sim/ai', { mode: 'normal', answer: 'Nobody came.' });
  await ask(page, 'And at the door?');
  await expect(page.getByText('Nobody came.')).toBeVisible();
  await expect(page.getByText('The assistant is answering.')).toHaveCount(0);
});
