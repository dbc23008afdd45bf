// Pairing a new recorder with an account: the console polls the recorder
// while the code stands, a code that runs out is replaced without a click,
// and the used code signs the new owner in and opens onboarding.
import { expect, installClock, shot, test } from './support/test';

test('a code that runs out is replaced, and the used code signs the owner in', async ({ page, sim }) => {
  await sim.setup({ setup_required: true });
  await installClock(page);
  await page.goto('/');
  const code = page.getByLabel('Pairing code', { exact: true });
  await expect(code).toHaveText('SIM-1001');
  await expect(page.getByRole('img', { name: "QR code that opens Torvena with this recorder's pairing code" })).toBeVisible();
  const open = page.getByRole('link', { name: 'Continue at app.torvena.com' });
  await expect(open).toHaveAttribute('href', 'https://app.torvena.com/claim/SIM-1001');
  await expect(open).toHaveAttribute('rel', 'noopener noreferrer');
  await expect(page.getByText('It is good for 10 minutes more; then a new one appears here.', { exact: false })).toBeVisible();
  await shot(page, 'pairing-code');
  const firstQr = await page.locator('.firstrun-qr path').getAttribute('d');

  await page.clock.runFor(2_000);
  await expect.poll(async () => (await sim.requests('/v1/setup/finish')).length).toBe(1);

  // The code runs out: the next answer is 410 and a new code appears.
  await sim.advance('pairing', { expire: true });
  await page.clock.runFor(2_000);
  await expect(code).toHaveText('SIM-1002');
  expect(await page.locator('.firstrun-qr path').getAttribute('d')).not.toBe(firstQr);

  // The account side uses the new code.
  await sim.advance('pairing', { claim: true });
  await page.clock.runFor(2_000);
  await expect(page.getByText('Step 1 of 4')).toBeVisible();
  const tokens = (await sim.requests('/v1/setup/finish')).map((r) => (r.json as { setup_token?: string } | undefined)?.setup_token);
  expect(tokens[0]).toBe('setup-token-1');
  expect(tokens.at(-1)).toBe('setup-token-2');
  expect(await page.evaluate(() => JSON.parse(localStorage.getItem('torvena.session') ?? '{}').username)).toBe('admin');
});

test('a code replaced elsewhere stops the polling until a new code is asked for', async ({ page, sim }) => {
  await sim.setup({ setup_required: true });
  await installClock(page);
  await page.goto('/');
  await expect(page.getByLabel('Pairing code', { exact: true })).toHaveText('SIM-1001');
  // Another tab asks for a code: this page's token now answers 404.
  await page.request.post('/v1/setup/pairing-code');
  await page.clock.runFor(2_000);
  await expect(page.getByText('This code was replaced', { exact: false })).toBeVisible();
  const polled = (await sim.requests('/v1/setup/finish')).length;
  await page.clock.runFor(10_000);
  expect(await sim.requests('/v1/setup/finish')).toHaveLength(polled);
  await page.getByRole('button', { name: 'Get a new code' }).click();
  await expect(page.getByLabel('Pairing code', { exact: true })).toHaveText('SIM-1003');
});

test('a recorder that cannot reach the cloud service offers the password with the offline warning', async ({ page, sim }) => {
  await sim.setup({ setup_required: true });
  await sim.script({ path: '/v1/setup/pairing-code', status: 503, json: { error: 'cloud unreachable' } });
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'Choose a password' })).toBeVisible();
  await expect(page.getByText('This recorder cannot reach Torvena right now', { exact: false })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Try Torvena again' })).toBeVisible();
});
