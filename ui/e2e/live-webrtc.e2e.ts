// A real WebRTC answer from the simulator: the tile plays it, and leaving
// the screen releases the session. Runs only inside a network namespace of
// its own (loopback only), as ./test.sh runs the browser tests.
import { expect, installClock, test } from './support/test.js';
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

// The front door's capabilities answer is held back until the test lets it go, and the page's clock stands
// still once the tiles are in the page (their offers need no timer here: candidates gather at once on
// loopback), so what each tile asks for does not depend on how fast this machine is.
for (const answered of [true, false]) {
  const name = answered ? 'answer late starts once, on the low-resolution stream' : 'never answer starts on the full stream after 3 s';
  test(`a small tile whose camera's capabilities ${name}`, async ({ page, sim, signIn }) => {
    let release = () => {};
    const held = new Promise<void>((done) => (release = done));
    await page.route('**/v1/cameras/cam-front/capabilities', async (route) => {
      await held;
      await route.continue().catch(() => {});
    });
    await installClock(page);
    await page.clock.pauseAt(Date.now() + 1_000);
    await signIn(page);
    await startWithLayout(page, ['cam-front', 'cam-garage']);
    await page.goto('/#/live');
    // The page's effects run on its clock: moved on until both tiles are in the page, then no further.
    while ((await page.locator('video').count()) < 2) await page.clock.runFor(50);
    const offered = async () => (await sim.requests('/v1/live/webrtc')).map((r) => (r.json as { path: string }).path).sort();
    // The garage starts at once; the front door waits for its answer, whatever the other tile does.
    await expect.poll(offered).toEqual(['garage_sub']);
    if (answered) release();
    else await page.clock.runFor(3_500);
    await expect.poll(offered).toEqual(answered ? ['front_door_sub', 'garage_sub'] : ['front_door', 'garage_sub']);
    release();
  });
}
