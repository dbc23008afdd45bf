// The public page of a shared clip in Debian's Chromium against the simulator:
// it plays the clip without sending the page's cookie, a sign-in or a
// referrer, and each way the recorder can fail shows its own words.
import type { APIRequestContext } from '@playwright/test';
import type { Sim } from './support/sim';
import { expect, test, type SimRule } from './support/test';

/** A fresh link to the simulator's kept clip, as the recorder hands it out once. */
async function shareToken(sim: Sim, request: APIRequestContext): Promise<string> {
  const { token } = await sim.login('admin');
  const answer = await request.post('/v1/clips/clip-kept/shares', {
    headers: { authorization: `Bearer ${token}` },
    data: { expires_in: '7d' },
  });
  expect(answer.ok()).toBe(true);
  const url = ((await answer.json()) as { url: string }).url;
  return url.slice(url.indexOf('#/shared/') + '#/shared/'.length);
}

test('a shared clip plays with nothing that identifies the person or the page', async ({ page, sim, request, context, baseURL }) => {
  const token = await shareToken(sim, request);
  await context.addCookies([{ name: 'visitor', value: 'someone', url: baseURL! }]);
  await page.goto(`/#/shared/${token}`);

  await expect(page.getByRole('heading', { name: 'Parcel delivery' })).toBeVisible();
  await expect(page).toHaveTitle('Parcel delivery · Torvena');
  await expect(page.getByText('Shared from Simulated site.')).toBeVisible();
  await expect(page.getByText(/^This link stops working on /)).toBeVisible();
  const download = page.getByRole('link', { name: /Download, 25 MB/ });
  await expect(download).toHaveAttribute('href', new URL(`/v1/media/shared/${token}/video.mp4?download=1`, baseURL).href);
  await expect(download).toHaveAttribute('download', 'Parcel delivery.mp4');

  // The video really decodes: it reaches a playable state and its clock moves.
  const video = page.locator('video');
  await video.evaluate((v: HTMLVideoElement) => {
    v.muted = true;
    return v.play();
  });
  await expect.poll(() => video.evaluate((v: HTMLVideoElement) => v.currentTime), { timeout: 30_000 }).toBeGreaterThan(0);

  const asked = await sim.requests(`/v1/media/shared/${token}`);
  expect(asked.length).toBeGreaterThan(0);
  for (const request of asked) {
    const names = request.headers.map(([name]) => name.toLowerCase());
    expect(names).not.toContain('authorization');
    expect(names).not.toContain('cookie');
    expect(names).not.toContain('referer');
    expect(request.query).toEqual([]);
  }
});

const GONE = 'This link does not work. It may have ended or been turned off. Ask the person who sent it for a new one.';
const CANNOT = 'The recorder cannot show this clip right now. Try again in a minute.';

test('each failure of the recorder shows its own words, and "Try again" asks once more', async ({ page, sim }) => {
  const token = 'Z'.repeat(43);
  const path = `/v1/media/shared/${token}`;
  const cases: { rule: Partial<SimRule>; text: string; retry: boolean }[] = [
    { rule: {}, text: GONE, retry: false },
    { rule: { status: 429, json: {} }, text: 'Too many tries from this network. Wait a few minutes and try again.', retry: true },
    { rule: { status: 500, json: { error: 'The disk is asleep.' } }, text: 'The disk is asleep.', retry: true },
    { rule: { status: 500, body: 'Internal Server Error', headers: [['content-type', 'text/plain']] }, text: CANNOT, retry: true },
    {
      rule: { status: 200, json: { range_started_at: '2026-03-03T10:00:00Z', range_ended_at: '2026-03-03T10:01:00Z' } },
      text: 'This address did not answer like a Torvena recorder.',
      retry: true,
    },
  ];
  for (const { rule, text, retry } of cases) {
    await sim.reset();
    if (Object.keys(rule).length > 0) await sim.script({ path, method: 'GET', times: 1, ...rule });
    await page.goto('about:blank');
    await page.goto(`/#/shared/${token}`);
    await expect(page.getByText(text, { exact: true })).toBeVisible();
    await expect(page.getByRole('button', { name: 'Try again' })).toHaveCount(retry ? 1 : 0);
    await expect(page.getByRole('heading', { name: 'Sign in' })).toHaveCount(0);
    if (retry) {
      // The scripted failure is spent: the recorder now answers that it does not know this link.
      await page.getByRole('button', { name: 'Try again' }).click();
      await expect(page.getByText(GONE, { exact: true })).toBeVisible();
    }
  }
});
