// Signing in against the recorder simulator: a password, a wrong password, a
// session that runs out, a required password change and the cloud account.
// Answers the simulator does not give are stubbed per page, so tests running
// side by side never see each other's answers.
import { createHash } from 'node:crypto';
import type { Page } from '@playwright/test';
import { ACCOUNTS, expect, installClock, shot, test } from './support/test';

const ADMIN = ACCOUNTS.admin;
const ENDED = 'Your session has ended. Sign in again to continue.';

function sessionAnswer(token: string, fields: Record<string, unknown> = {}) {
  return { token, expires_at: new Date(Date.now() + 3_600_000).toISOString(), username: 'admin', is_admin: true, ...fields };
}

async function signIn(page: Page, username: string, password: string) {
  await page.getByLabel('Username').fill(username);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
}

test('a password signs in, survives a reload and signing out returns to the sign-in screen', async ({ page }) => {
  await page.goto('/');
  const submit = page.getByRole('button', { name: 'Sign in', exact: true });
  await page.getByLabel('Username').fill('   ');
  await page.getByLabel('Password', { exact: true }).fill('x');
  await expect(submit).toBeDisabled();
  await shot(page, 'sign-in');

  await signIn(page, ADMIN.username, ADMIN.password);
  await expect(page.locator('.topbar-user')).toHaveText('admin');
  await page.reload();
  await expect(page.locator('.topbar-user')).toHaveText('admin');

  await page.locator('.topbar-user-menu').click();
  await page.getByRole('menuitem', { name: 'Sign out' }).click();
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
  await expect(page.getByText(ENDED)).toHaveCount(0);
  expect(await page.evaluate(() => localStorage.getItem('torvena.session'))).toBeNull();
});

test('a wrong password is refused, empties the password and keeps the username', async ({ page }) => {
  await page.goto('/');
  await signIn(page, ADMIN.username, 'not-the-password');
  await expect(page.getByRole('alert')).toHaveText('Incorrect username or password.');
  await expect(page.getByLabel('Username')).toHaveValue('admin');
  await expect(page.getByLabel('Password', { exact: true })).toHaveValue('');
  await shot(page, 'wrong-password');
});

test('a session that runs out while the console is open ends within half a minute', async ({ page }) => {
  await installClock(page);
  await page.goto('/');
  await signIn(page, ADMIN.username, ADMIN.password);
  await expect(page.locator('.topbar-user')).toHaveText('admin');

  // The simulator's sessions last a day.
  await page.clock.fastForward('24:00:00');
  await page.clock.runFor(31_000);
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
  await expect(page.getByText(ENDED)).toBeVisible();
  await shot(page, 'session-ended');
});

test('a required password change comes before the console', async ({ page, sim, baseURL }) => {
  const { token } = await sim.login('admin');
  await page.route('**/v1/recorder/login', (route) => route.fulfill({ json: sessionAnswer(token, { must_change_password: true }) }));
  const changes: unknown[] = [];
  await page.route('**/v1/recorder/local-users/me/password', async (route) => {
    changes.push(route.request().postDataJSON());
    await route.fulfill({ json: sessionAnswer(token) });
  });

  await page.goto('/');
  await signIn(page, ADMIN.username, ADMIN.password);
  await expect(page.getByRole('heading', { name: 'Set a new password' })).toBeVisible();
  await expect(page.getByText('The password for admin must be changed before you continue.')).toBeVisible();

  const change = page.getByRole('button', { name: 'Change password' });
  await page.getByLabel('Current password').fill(ADMIN.password);
  await page.getByLabel('New password', { exact: true }).fill(ADMIN.password);
  await page.getByLabel('Confirm new password').fill(ADMIN.password);
  await expect(page.getByText('Choose a password different from the current one.')).toBeVisible();
  await expect(change).toBeDisabled();
  await shot(page, 'must-change-password');

  await page.getByLabel('New password', { exact: true }).fill('a-new-password');
  await page.getByLabel('Confirm new password').fill('a-new-password');
  await change.click();
  await expect(page.locator('.topbar-user')).toHaveText('admin');
  expect(changes).toEqual([{ current_password: ADMIN.password, new_password: 'a-new-password' }]);
});

test.describe('the cloud account', () => {
  const CLOUD = 'https://cloud.invalid/authorize';

  async function offerCloud(page: Page) {
    await page.route('**/v1/auth/providers', (route) =>
      route.fulfill({ json: { torvena: { available: true, authorize_url: `${CLOUD}?state=stale`, recorder_id: 'sim-recorder' } } }),
    );
    await page.route(`${CLOUD}**`, (route) => route.fulfill({ contentType: 'text/html', body: '<title>cloud</title>' }));
  }

  test('signs in with a proof key the recorder can check, and leaves the return address at once', async ({ page, sim, baseURL }) => {
    const { token } = await sim.login('admin');
    await offerCloud(page);
    const exchanges: Record<string, string>[] = [];
    await page.route('**/v1/auth/cloud-code', async (route) => {
      exchanges.push(route.request().postDataJSON() as Record<string, string>);
      await route.fulfill({
        json: { access_token: token, expires_at: new Date(Date.now() + 3_600_000).toISOString(), user: { username: 'owner@example.com', role: 'owner' } },
      });
    });

    await page.goto('/');
    await shot(page, 'cloud-offered');
    await page.getByRole('button', { name: 'Sign in with Torvena' }).click();
    await page.waitForURL(`${CLOUD}**`);
    const asked = new URL(page.url()).searchParams;
    const origin = new URL(baseURL!).origin;
    expect([...asked.keys()]).toEqual(['recorder', 'redirect_uri', 'state', 'code_challenge', 'code_challenge_method']);
    expect(asked.get('recorder')).toBe('sim-recorder');
    expect(asked.get('redirect_uri')).toBe(`${origin}/#/auth/cloud`);
    expect(asked.get('state')).toMatch(/^[A-Za-z0-9_-]{22}$/);
    expect(asked.get('code_challenge_method')).toBe('S256');

    await page.goto(`/#/auth/cloud?code=the-code&state=${asked.get('state')}`);
    await expect(page.locator('.topbar-user')).toHaveText('owner@example.com');
    expect(new URL(page.url()).hash).toBe('#/');
    expect(exchanges).toHaveLength(1);
    const { code, code_verifier, redirect_uri } = exchanges[0];
    expect(code).toBe('the-code');
    expect(redirect_uri).toBe(`${origin}/#/auth/cloud`);
    expect(createHash('sha256').update(code_verifier).digest('base64url')).toBe(asked.get('code_challenge'));
  });

  test('a return this page did not start is stopped without asking the recorder', async ({ page }) => {
    const exchanges: string[] = [];
    await page.route('**/v1/auth/cloud-code', (route) => {
      exchanges.push(route.request().url());
      return route.abort();
    });
    await page.goto('/#/auth/cloud?code=stolen&state=AAAAAAAAAAAAAAAAAAAAAA');
    await expect(page.getByRole('alert')).toHaveText(
      'This sign-in was not started from this page, so it was stopped. Start again with Sign in with Torvena.',
    );
    await page.getByRole('button', { name: 'Back to sign in' }).click();
    await expect(page.getByRole('heading', { name: 'Sign in', exact: true })).toBeVisible();
    expect(exchanges).toEqual([]);
  });

  test('a recorder that cannot reach the cloud shows the button disabled with its note', async ({ page }) => {
    await page.route('**/v1/auth/providers', (route) =>
      route.fulfill({ json: { torvena: { available: false, authorize_url: CLOUD, recorder_id: 'sim-recorder' } } }),
    );
    await page.goto('/');
    await expect(page.getByRole('button', { name: 'Sign in with Torvena' })).toBeDisabled();
    await expect(
      page.getByText('This recorder cannot reach Torvena right now. Sign in with your password or your offline password.'),
    ).toBeVisible();
  });
});
