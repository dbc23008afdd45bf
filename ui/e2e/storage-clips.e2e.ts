// Saved clips in Debian's Chromium against the recorder simulator: a clip
// being made turns ready on the card's poll, and a link is created for a
// kept clip, seen under Links and turned off again.
import { expect, installClock, shot, test } from './support/test';

test('a clip being made is followed until it is ready', async ({ page, sim, signIn }) => {
  await installClock(page);
  await signIn(page);
  await page.goto('/#/storage');
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Clips' }) });
  await card.getByRole('tab', { name: /Recent/ }).click();
  const making = card.locator('.clip-row', { hasText: 'Yard at night' });
  await expect(making).toContainText('Cutting');
  await sim.advance('clips');
  await page.clock.runFor(3_000);
  await expect(making).toContainText('Removed in 5 days');
  await expect(making.getByRole('button', { name: 'Download' })).toBeVisible();
});

test('a link is created for a clip, listed, and turned off', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/storage');
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Clips' }) });
  await expect(card.getByRole('tab', { name: /Kept/ })).toHaveAttribute('aria-selected', 'true');
  await card.locator('.clip-row', { hasText: 'Parcel delivery' }).getByRole('button', { name: 'Create a link' }).click();

  const dialog = page.getByRole('dialog', { name: 'Create a link' });
  await dialog.getByRole('button', { name: '1 day' }).click();
  await dialog.getByLabel('Note (not shown to whoever opens the link)').fill('  For the neighbour  ');
  await dialog.getByRole('button', { name: 'Create link' }).click();
  const created = page.getByRole('dialog', { name: 'Link created' });
  await expect(created.getByLabel('Link to the clip')).toHaveValue(/\/#\/shared\/[A-Za-z0-9_-]{43}$/);
  const [sent] = (await sim.requests('/v1/clips/clip-kept/shares')).filter((r) => r.method === 'POST');
  expect(sent.json).toEqual({ expires_in: '1d', note: 'For the neighbour' });

  await created.getByRole('button', { name: 'See all links' }).click();
  await expect(card.getByRole('tab', { name: /Links/ })).toHaveAttribute('aria-selected', 'true');
  await expect(card.getByText('2 working links')).toBeVisible();
  const link = card.locator('.clip-row', { hasText: 'For the neighbour' });
  await expect(link).toContainText('Not opened yet');
  await link.getByRole('button', { name: 'Turn off' }).click();
  await page.getByRole('dialog', { name: 'Turn off this link?' }).getByRole('button', { name: 'Turn off link' }).click();
  await expect(page.getByText('Link turned off')).toBeVisible();
  await expect(card.getByText('1 working link')).toBeVisible();
  await expect(card.locator('.clip-row', { hasText: 'For the neighbour' })).toHaveCount(0);
  const revoked = (await sim.requests()).filter((r) => r.method === 'DELETE' && r.path.startsWith('/v1/clip-shares/'));
  expect(revoked).toHaveLength(1);
  await shot(page, 'links-after-turning-off');
});
