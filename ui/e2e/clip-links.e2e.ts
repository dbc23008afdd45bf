// Clips and their links from the search screen in Debian's Chromium against
// the simulator: an event's clip exported and downloaded, a link to it shown
// once and turned off, and every link found again under Storage.
import type { Page } from '@playwright/test';
import { openNewEvent } from './search-helpers';
import { expect, shot, test } from './support/test';

/** Everything the page keeps beyond its own state, where a link must never end up. */
const kept = (page: Page) =>
  page.evaluate(() => JSON.stringify([location.href, document.cookie, { ...localStorage }, { ...sessionStorage }, history.state]));

test('an event clip is exported from search, its link shown once, turned off, and all links seen under Storage', async ({ page, sim, signIn }) => {
  const { eventId, panel } = await openNewEvent(page, sim, signIn);
  await panel.getByRole('button', { name: 'Export clip' }).click();

  const dialog = page.getByRole('dialog', { name: 'Export clip' });
  await expect(dialog).toContainText(/ · Front door/);
  await expect(dialog).toContainText('Event time');
  await expect(dialog).toContainText('The clip covers the moments before and after the event.');
  await dialog.getByRole('button', { name: 'Export' }).click();
  await expect(dialog.getByText('Preparing the clip')).toBeVisible();
  // The recorder cuts an event's clip around the event by itself: the console asks with an empty body.
  const [asked] = (await sim.requests(`/v1/events/${eventId}/clip`)).filter((r) => r.method === 'POST');
  expect(asked.json).toEqual({});

  await sim.advance('clips');
  await expect(dialog.getByText('The clip is ready to download.')).toBeVisible({ timeout: 30_000 });
  const saved = page.waitForEvent('download');
  await dialog.getByRole('button', { name: 'Download clip' }).click();
  expect((await saved).suggestedFilename()).toMatch(/^clip-[\w-]+\.mp4$/);

  await dialog.getByRole('button', { name: 'Create a link' }).click();
  const create = page.getByRole('dialog', { name: 'Create a link' });
  await create.getByRole('button', { name: 'Create link' }).click();
  const created = page.getByRole('dialog', { name: 'Link created' });
  const field = created.getByLabel('Link to the clip');
  await expect(field).toHaveValue(/\/#\/shared\/[A-Za-z0-9_-]{43}$/);
  const url = await field.inputValue();
  const token = url.slice(url.indexOf('#/shared/') + '#/shared/'.length);
  await expect(created).toContainText('Copy the link now. It is not shown again.');
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await created.getByRole('button', { name: 'Copy' }).click();
  await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(url);
  // No address was set in Settings, so the recorder made the link with the one it was asked at.
  await expect(created).toContainText('The recorder does not know an address other people can use. Set "Address of this recorder" in Settings, General');
  await shot(page, 'link-created-from-search');
  await created.getByRole('button', { name: 'Turn this link off' }).click();
  await expect(created.getByText('This link is turned off. Nobody can open the clip with it.')).toBeVisible();
  await expect(created.getByLabel('Link to the clip')).toHaveCount(0);
  await expect(created).not.toContainText('does not know an address');
  await expect(created).toContainText('The link opens at https://127.0.0.1:');
  const revoked = (await sim.requests()).filter((r) => r.method === 'DELETE' && r.path.startsWith('/v1/clip-shares/'));
  expect(revoked).toHaveLength(1);

  // Done goes back to the export; the link is gone for good, and was never kept anywhere.
  await created.getByRole('button', { name: 'Done' }).click();
  await expect(dialog.getByText('The clip is ready to download.')).toBeVisible();
  await dialog.getByRole('button', { name: 'Create a link' }).click();
  await expect(create.getByRole('button', { name: 'Create link' })).toBeVisible();
  await expect(page.getByLabel('Link to the clip')).toHaveCount(0);
  expect(await kept(page)).not.toContain(token);

  await create.getByLabel('Note (not shown to whoever opens the link)').fill('For the insurer');
  await create.getByRole('button', { name: 'Create link' }).click();
  await expect(created.getByLabel('Link to the clip')).toHaveValue(/\/#\/shared\//);
  await created.getByRole('button', { name: 'See all links' }).click();

  await expect(page).toHaveURL(/#\/storage$/);
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Clips' }) });
  await expect(card.getByRole('tab', { name: /Links/ })).toHaveAttribute('aria-selected', 'true');
  await expect(card.getByText('2 working links')).toBeVisible();
  await expect(card.locator('.clip-row', { hasText: 'For the insurer' })).toContainText('Not opened yet');
  await card.getByRole('button', { name: 'All' }).click();
  await expect(card.locator('.clip-row', { hasText: 'Turned off by' })).toHaveCount(1);
});
