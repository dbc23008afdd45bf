// The smart-home panel in Debian's Chromium against the recorder simulator:
// a connection test that fails and then succeeds, and the broker password,
// which is sent once and leaves nothing behind in the page.
import type { Page } from '@playwright/test';
import { expect, test, type Account } from './support/test';

// The panel inside the "mqtt" extension's card on the extensions screen,
// once the card has a broker address and is switched on.
async function openPanel(page: Page, signIn: (page: Page, account?: Account) => Promise<unknown>) {
  await signIn(page);
  await page.goto('/#/extensions');
  const card = page.getByRole('region', { name: 'Smart home' });
  await expect(card.getByText('Broker password', { exact: true })).toBeVisible();
  await card.getByRole('textbox', { name: 'Broker address' }).fill('broker.home.arpa');
  await card.getByRole('button', { name: 'Save' }).click();
  await expect(card.getByRole('button', { name: 'Save' })).toHaveCount(0);
  await card.getByRole('switch', { name: /^Smart home: off$/ }).click();
  await expect(card.getByRole('switch', { name: /^Smart home: on$/ })).toBeVisible();
}

test('a connection test reports the broker refusing, then connecting', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/mqtt', { state: 'connected', since: new Date().toISOString(), test: { ok: false, error: 'The broker refused the user name and password.' } });
  await openPanel(page, signIn);
  await expect(page.getByText(/^Connected since \d\d:\d\d$/)).toBeVisible();
  await expect(page.getByText('Connects once with the saved settings and password, sends nothing, and hangs up.')).toBeVisible();

  const button = page.getByRole('button', { name: 'Test connection' });
  await button.click();
  await expect(page.getByRole('alert').filter({ hasText: 'The broker refused the user name and password.' })).toBeVisible();
  await sim.control('POST', '/__sim/mqtt', { test: { ok: true } });
  await button.click();
  await expect(page.getByText('Connected to the broker.')).toBeVisible();
  await expect(page.getByText('The broker refused the user name and password.')).toHaveCount(0);
  expect((await sim.requests('/v1/integrations/mqtt/test')).map((r) => r.method)).toEqual(['POST', 'POST']);

  await page.getByText('Topics', { exact: true }).click();
  await expect(page.getByRole('button', { name: "Copy the recorder's status topic" })).toBeVisible();
  await expect(page.getByRole('link', { name: 'Topic reference' })).toHaveAttribute('rel', 'noopener noreferrer');
});

test('the broker password is sent once, then the form is empty and the page keeps nothing of it', async ({ page, sim, signIn }) => {
  const secret = 'correct horse battery staple';
  await openPanel(page, signIn);
  await expect(page.getByText('None. Set one if your broker asks for a user name and password.')).toBeVisible();
  await page.getByRole('button', { name: 'Set password' }).click();
  const field = page.getByLabel('Broker password');
  await expect(field).toBeFocused();
  await expect(field).toHaveAttribute('autocomplete', 'new-password');
  await field.fill(secret);
  await page.getByRole('button', { name: 'Set password' }).click();
  await expect(page.getByText('Password set')).toBeVisible();
  await expect(page.getByText('Set. It is kept encrypted on this recorder and never shown.')).toBeVisible();

  const sent = await sim.requests('/v1/integrations/mqtt/password');
  expect(sent.map((r) => [r.method, r.json])).toEqual([['PUT', { password: secret }]]);
  await expect(page.locator('input[type="password"]')).toHaveCount(0);
  const kept = await page.evaluate(() => [document.body.innerHTML, location.href, JSON.stringify(localStorage), JSON.stringify(sessionStorage)].join('\n'));
  expect(kept).not.toContain(secret);

  await page.getByRole('button', { name: 'Replace' }).click();
  await expect(page.getByLabel('New broker password')).toHaveValue('');
});
