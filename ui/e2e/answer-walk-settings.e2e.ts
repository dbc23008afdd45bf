// Odd answers on each part of the settings (see support/answerWalk.ts); the
// notifications part also opens the daily summary's preview, and remote
// access is walked while it waits for a pairing code too.
import type { Page } from '@playwright/test';
import { walkAnswers, walkPlaces, type WalkPlace } from './support/answerWalk';
import { expect, test } from './support/test';

const settings = async (page: Page) => {
  await expect(page.getByRole('region', { name: 'Settings', exact: true }).getByRole('heading', { name: 'Settings', exact: true })).toBeVisible();
};

const PARTS = ['general', 'signin', 'notifications', 'screens', 'network', 'remote', 'audit', 'updates', 'backup', 'about'];

walkPlaces(
  PARTS.map((part): [string, WalkPlace, number] => [
    `the ${part} settings`,
    {
      address: `/#/settings/${part}`,
      ready: settings,
      // The daily summary's preview is read when it is opened.
      also:
        part === 'notifications'
          ? async (p) => {
              await p.getByRole('button', { name: 'Preview yesterday' }).click({ timeout: 5_000 });
            }
          : undefined,
    },
    1,
  ]),
);

test('remote access waiting for a code keeps whole whatever the recorder leaves out', async ({ page, sim, signIn }) => {
  test.setTimeout(900_000);
  const { token } = await sim.login('admin');
  const on = await page.request.post('/v1/remote-access', { headers: { authorization: `Bearer ${token}` }, data: { enabled: true } });
  expect(on.ok()).toBe(true);
  const walked = await walkAnswers(page, sim, signIn, {
    address: '/#/settings/remote',
    ready: settings,
    walks: (path) => path === '/v1/remote-access',
  });
  expect(walked.faults).toEqual([]);
  // The recorder's own word for a pairing that lost its code and its error: the screen says the code is gone.
  await sim.script({ path: '/v1/remote-access', method: 'GET', json: { state: 'pairing' } });
  await page.reload();
  await expect(page.getByText('The pairing code is no longer valid.', { exact: false })).toBeVisible();
});
