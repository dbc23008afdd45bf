// After the recorder's software is updated, the console tells once what
// changed, from the release feed (served on the simulator's origin here).
import type { Page } from '@playwright/test';
import type { Sim } from './support/sim';
import { expect, shot, test } from './support/test';

const FEED_URL = 'https://torvena.com/releases.json';
const SEEN = 'torvena.whatsNew.seen';

/** The maker's feed address answered by the simulator's feed; the headers the page sent are kept. */
async function routeFeed(page: Page, sim: Sim, sent: Record<string, string>[]) {
  await page.route(FEED_URL, async (route) => {
    sent.push(route.request().headers());
    const answer = await page.request.get(`${sim.baseURL}/__sim/release-feed`);
    await route.fulfill({ status: answer.status(), body: await answer.body(), headers: { 'content-type': 'application/json', 'access-control-allow-origin': '*' } });
  });
}

test('what changed is shown once after a version change', async ({ page, sim, signIn }) => {
  const sent: Record<string, string>[] = [];
  await routeFeed(page, sim, sent);
  await sim.control('POST', '/__sim/release-feed', {
    body: [
      { version: '1.35.3', title: 'Quieter alerts', highlights: ['Fewer repeated alerts'] },
      {
        version: '1.36.0',
        from: '1.35.5',
        title: 'Faster playback',
        highlights: ['Playback starts sooner', '<b>Markup</b> stays text'],
        url: 'https://notes.example/1.36',
      },
    ],
  });
  await signIn(page);
  await page.goto('/#/live');
  await expect(page.locator('.status-bar')).toContainText('Version 1.35.0');
  const recorderId = (await sim.control<{ recorder_id: string }>('POST', '/__sim/version', {})).recorder_id;
  await expect.poll(() => page.evaluate((key) => localStorage.getItem(key), SEEN)).toBe(JSON.stringify({ [recorderId]: 'v1.35.0' }));
  await expect(page.locator('.whats-new')).toHaveCount(0);

  await sim.control('POST', '/__sim/version', { version: '1.36.0-rc.1' });
  await page.reload();
  const panel = page.getByRole('complementary', { name: 'What changed in v1.36.0' });
  await expect(panel).toBeVisible();
  await expect(panel.getByRole('listitem')).toHaveText(['Fewer repeated alerts', 'Playback starts sooner', '<b>Markup</b> stays text']);
  const link = panel.getByRole('link', { name: 'Read the release notes' });
  await expect(link).toHaveAttribute('href', 'https://notes.example/1.36');
  await expect(link).toHaveAttribute('rel', 'noopener noreferrer');
  await shot(page, 'whats-new');
  expect(sent.at(-1)?.['cookie']).toBeUndefined();
  expect(sent.at(-1)?.['authorization']).toBeUndefined();
  await panel.getByRole('button', { name: 'Close' }).click();
  await expect(panel).toHaveCount(0);

  await page.reload();
  await expect(page.locator('.status-bar')).toContainText('Version 1.36.0-rc.1');
  await expect(page.locator('.whats-new')).toHaveCount(0);
});
