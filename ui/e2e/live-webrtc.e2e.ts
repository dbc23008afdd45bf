// A real WebRTC answer from the simulator: the tile plays it, and leaving
// the screen releases the session. Runs only inside a network namespace of
// its own (loopback only), as ./test.sh runs the browser tests.
import { expect, test } from './support/test.js';
import { libraryFetches, live, liveSessions, makeLiveMedia, privateNetwork, startWithLayout, transportOf, waitPlaying } from './live-helpers.js';

test.skip(!privateNetwork, 'WebRTC runs only in a private network namespace');
test.use({
  permissions: ['camera', 'microphone'],
  launchOptions: {
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--allow-loopback-in-peer-connection'],
  },
});
test.beforeAll(() => makeLiveMedia());

test('a real answer plays over WebRTC, and leaving the screen releases the session', async ({ page, sim, signIn }) => {
  await live(sim, { webrtc: 'real' });
  await signIn(page);
  await startWithLayout(page, ['cam-front']);
  const library = libraryFetches(page);
  const answered = page.waitForResponse((r) => r.url().endsWith('/v1/live/webrtc') && r.request().method() === 'POST');
  await page.goto('/#/live');
  // The front door has sound, so the answer carries it.
  expect(await (await answered).json()).toMatchObject({ id: 'rtc-1', sound_left_out: false });
  await waitPlaying(page);
  expect(await transportOf(page)).toBe('webrtc');
  expect(await sim.requests('/hls/front_door/index.m3u8')).toHaveLength(0);
  // A picture over WebRTC never fetches the HLS library.
  expect(library).toEqual([]);
  expect((await liveSessions(sim)).open).toEqual(['rtc-1']);

  await page.evaluate(() => (location.hash = '#/playback'));
  await expect.poll(async () => liveSessions(sim)).toEqual({ deleted: ['rtc-1'], open: [] });
});
