// Addresses that a recorder, the assistant or the release feed hands the
// console, written to run script however the scheme is hidden, in Debian's
// Chromium with the simulator's Content-Security-Policy off: whatever the
// console links, loads or downloads is a web address, and nothing runs.
import type { Page } from '@playwright/test';
import { openNewEvent } from './search-helpers';
import { expect, test } from './support/test';

// Each would set window.ran if the browser ever followed it.
const HOSTILE = [
  '\u0001javascript:window.ran=1',
  'java\tscript:window.ran=1',
  ' JAVASCRIPT:window.ran=1',
  'vbscript:window.ran=1',
  'data:text/html,<script>opener.ran=1</script>',
];

/** Every address an element the console drew refers to, resolved as the browser resolves it. */
const pageAddresses = (page: Page) =>
  page.evaluate(() =>
    [...document.body.querySelectorAll('[href], [src], [poster], [action], [formaction]')].flatMap((element) =>
      ['href', 'src', 'poster', 'action', 'formaction']
        .map((name) => element.getAttribute(name))
        .filter((value): value is string => value !== null)
        .map((value) => {
          try {
            return new URL(value, document.baseURI).href;
          } catch {
            return `unreadable: ${value}`;
          }
        }),
    ),
  );

/** The page refers only to web addresses (or to object addresses of its own origin), and no script ran. */
async function expectSafePage(page: Page) {
  const origin = new URL(page.url()).origin;
  for (const address of await pageAddresses(page)) {
    const url = new URL(address.startsWith('unreadable') ? 'about:blank' : address);
    const own = url.protocol === 'blob:' && new URL(url.pathname).origin === origin;
    expect(['http:', 'https:'].includes(url.protocol) || own, address).toBe(true);
  }
  expect(await page.evaluate(() => (window as { ran?: number }).ran)).toBeUndefined();
}

test.beforeEach(async ({ sim, context, page }) => {
  await sim.csp(false);
  // A window opened by a followed link would be another page of this context.
  context.on('page', (opened) => {
    if (opened === page) return;
    throw new Error(`a window opened at ${opened.url()}`);
  });
});

test('the simulator serves the page without its policy only while switched off', async ({ page, sim }) => {
  expect((await page.goto('/'))!.headers()['content-security-policy']).toBeUndefined();
  await sim.reset();
  expect((await page.goto('/'))!.headers()['content-security-policy']).toContain("default-src 'self'");
});

test('the shared clip page plays and offers only a web address', async ({ page, sim }) => {
  const token = 'h'.repeat(43);
  const path = `/v1/media/shared/${token}`;
  const clip = { range_started_at: '2026-03-03T10:00:00Z', range_ended_at: '2026-03-03T10:01:00Z', label: 'Gate' };
  for (const video_url of HOSTILE) {
    await sim.script({ path, method: 'GET', times: 1, json: { ...clip, video_url } });
    await page.goto('about:blank');
    await page.goto(`/#/shared/${token}`);
    await expect(page.getByText('This address did not answer like a Torvena recorder.')).toBeVisible();
    await expect(page.locator('video')).toHaveCount(0);
    await expect(page.getByRole('link', { name: /Download/ })).toHaveCount(0);
    await expectSafePage(page);
  }

  // A relative address is read against the page, as the browser reads it.
  await sim.script({ path, method: 'GET', times: 1, json: { ...clip, video_url: '/v1/media/shared/x/video.mp4' } });
  await page.goto('about:blank');
  await page.goto(`/#/shared/${token}`);
  const download = page.getByRole('link', { name: /Download/ });
  await expect(download).toHaveAttribute('href', new URL('/v1/media/shared/x/video.mp4?download=1', page.url()).href);
  await expectSafePage(page);
});

test('the export dialog downloads through the recorder when its clip address is not a web address', async ({ page, sim, signIn }) => {
  const { eventId, panel } = await openNewEvent(page, sim, signIn);
  const clip = { id: 'clip-odd', state: 'ready', camera_id: 'cam-front', label: 'Gate' };
  for (const download_url of HOSTILE.slice(0, 2)) {
    await sim.script(
      { path: `/v1/events/${eventId}/clip`, method: 'POST', times: 1, json: { clip, download_url } },
      { path: '/v1/clips/clip-odd', method: 'GET', json: { ...clip, download_url } },
      {
        path: '/v1/clips/clip-odd/download',
        method: 'GET',
        times: 1,
        body: 'simulated clip',
        headers: [['content-type', 'video/mp4']],
      },
    );
    await panel.getByRole('button', { name: 'Export clip' }).click();
    const dialog = page.getByRole('dialog', { name: 'Export clip' });
    await dialog.getByRole('button', { name: 'Export' }).click();
    await expect(dialog.getByText('The clip is ready to download.')).toBeVisible();
    await expect(dialog.getByRole('link', { name: 'Download clip' })).toHaveCount(0);
    await expectSafePage(page);

    const saved = page.waitForEvent('download');
    await dialog.getByRole('button', { name: 'Download clip' }).click();
    expect((await saved).suggestedFilename()).toBe('Gate.mp4');
    expect(await sim.requests('/v1/clips/clip-odd/download')).toHaveLength(1);
    await expectSafePage(page);
    await page.keyboard.press('Escape');
    await expect(dialog).toHaveCount(0);
    await sim.control('DELETE', '/__sim/script');
  }
});

test("the assistant's links to anything but a web address stay text, all of it", async ({ page, sim, signIn }) => {
  const refused = HOSTILE.filter((address) => !/\s/.test(address)).map((address, i) => `[link ${i}](${address})`);
  const answer = `Look here: ${refused.join(' ')} and [the docs](https://docs.example/a).\n\n- [click](javascript:alert(1))`;
  await sim.control('POST', '/__sim/ai', { answer });
  await signIn(page);
  await page.goto('/#/assistant');
  await page.getByLabel('Message to the assistant').fill('Where is it?');
  await page.getByLabel('Message to the assistant').press('Enter');

  const message = page.locator('.chat-message.assistant');
  await expect(message.getByRole('listitem')).toHaveText('[click](javascript:alert(1))');
  for (const text of refused) await expect(message).toContainText(text);
  await expect(message.getByRole('link')).toHaveCount(1);
  await expect(message.getByRole('link', { name: 'the docs' })).toHaveAttribute('href', 'https://docs.example/a');
  await message.getByText(refused[0]).click();
  await expectSafePage(page);
});

test('release notes link to the changelog when the feed gives no web address', async ({ page, sim, signIn }) => {
  await page.route('https://torvena.com/releases.json', async (route) => {
    const answer = await page.request.get(`${sim.baseURL}/__sim/release-feed`);
    await route.fulfill({ status: answer.status(), body: await answer.body(), headers: { 'content-type': 'application/json', 'access-control-allow-origin': '*' } });
  });
  const { recorder_id } = await sim.control<{ recorder_id: string }>('POST', '/__sim/version', {});
  await signIn(page);
  for (const [i, url] of HOSTILE.entries()) {
    const version = `1.36.${i}`;
    await sim.control('POST', '/__sim/release-feed', { body: [{ version, title: 'Faster playback', highlights: ['Sooner'], url }] });
    await page.goto('/#/live');
    await page.evaluate(([key, id]) => localStorage.setItem(key, JSON.stringify({ [id]: 'v1.35.0' })), ['torvena.whatsNew.seen', recorder_id]);
    await sim.control('POST', '/__sim/version', { version });
    await page.reload();
    const panel = page.getByRole('complementary', { name: `What changed in v${version}` });
    await expect(panel.getByRole('link', { name: 'Read the release notes' })).toHaveAttribute('href', `https://torvena.com/changelog#v${version}`);
    await expectSafePage(page);
    await sim.control('POST', '/__sim/version', { version: '1.35.0' });
  }
});

test("no part of a camera's password is shown or found", async ({ page, sim, signIn, request }) => {
  const { token } = await sim.login('admin');
  const answer = await request.get('/v1/cameras', { headers: { authorization: `Bearer ${token}` } });
  const cameras = (await answer.json()) as { items: { source_url: string }[] };
  cameras.items[0].source_url = 'rtsp://admin:Tr0ub@dor@198.51.100.7:554/stream1?who=a@b';
  await sim.script({ path: '/v1/cameras', method: 'GET', json: cameras });
  await signIn(page);
  await page.goto('/#/devices');
  const row = page.getByRole('row').filter({ hasText: '198.51.100.7' });
  await expect(row).toBeVisible();
  await expect(page.locator('body')).not.toContainText('dor@');
  await page.getByLabel('Search cameras').fill('dor@');
  await expect(page.getByText('No cameras match')).toBeVisible();
  await page.getByLabel('Search cameras').fill('198.51.100.7');
  await row.click();
  const drawer = page.getByRole('dialog');
  await expect(drawer).toContainText('198.51.100.7');
  await expect(drawer.getByRole('link', { name: 'Open camera settings' })).toHaveAttribute('href', 'http://198.51.100.7/');
  await expect(page.locator('body')).not.toContainText('Tr0ub');
  await expectSafePage(page);
});
