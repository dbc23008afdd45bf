// One session for the whole recorder interface: a console sign-in is good
// for every signed-in route, so visiting the sections that read health and
// storage never signs the user out; the limited user sees only their cameras.
import type { Page } from '@playwright/test';
import { ACCOUNTS, expect, shot, test } from './support/test';

/** Asks the recorder with the session the console stored, as the console's screens do. */
function askWithStoredSession(page: Page, path: string) {
  return page.evaluate(async (wanted) => {
    const { token } = JSON.parse(localStorage.getItem('torvena.session') ?? '{}') as { token?: string };
    const answer = await fetch(wanted, { headers: { authorization: `Bearer ${token}` } });
    return { status: answer.status, body: (await answer.json()) as Record<string, unknown> };
  }, path);
}

const signInHeading = (page: Page) => page.getByRole('heading', { name: 'Sign in', exact: true });

test('signed in through the form, health and storage answer and the console stays signed in', async ({ page }) => {
  const refused: string[] = [];
  page.on('response', (r) => {
    if (r.status() === 401) refused.push(new URL(r.url()).pathname);
  });
  await page.goto('/');
  await page.getByLabel('Username').fill(ACCOUNTS.admin.username);
  await page.getByLabel('Password', { exact: true }).fill(ACCOUNTS.admin.password);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await expect(page.locator('.topbar-user')).toHaveText('admin');

  for (const [hash, title] of [
    ['#/health', 'System health'],
    ['#/storage', 'Storage and retention'],
  ]) {
    await page.evaluate((h) => (location.hash = h), hash);
    await expect(page).toHaveTitle(`${title} · Simulated site`);
  }
  const health = await askWithStoredSession(page, '/v1/health');
  expect(health).toMatchObject({ status: 200, body: { overall: 'degraded', cameras_total: 6 } });
  const forecast = await askWithStoredSession(page, '/v1/storage/forecast');
  expect(forecast.status).toBe(200);
  expect((forecast.body.volumes as unknown[]).length).toBe(2);

  await page.reload();
  await expect(page).toHaveTitle('Storage and retention · Simulated site');
  await expect(signInHeading(page)).toHaveCount(0);
  expect(refused).toEqual([]);
  await shot(page, 'storage-signed-in');
});

test('the limited user is signed in by the helper and sees only their listed cameras', async ({ page, signIn }) => {
  await signIn(page, 'limited');
  await page.goto('/#/health');
  await expect(page.locator('.topbar-user')).toHaveText('limited');
  const cameras = await askWithStoredSession(page, '/v1/cameras');
  expect((cameras.body.items as { id: string }[]).map((c) => c.id)).toEqual(['cam-front', 'cam-garage']);
  const me = await askWithStoredSession(page, '/v1/auth/me');
  expect(me.body).toMatchObject({ user: { camera_scope: 'listed' } });
  expect(me.body.permissions).not.toContain('system.settings.write');

  // Signing out stays signed out: the helper stored the session for the first load only.
  await page.locator('.topbar-user-menu').click();
  await page.getByRole('menuitem', { name: 'Sign out' }).click();
  await expect(signInHeading(page)).toBeVisible();
  await page.reload();
  await expect(signInHeading(page)).toBeVisible();
});
