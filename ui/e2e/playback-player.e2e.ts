// One camera's recorded footage in Debian's Chromium, played from the
// simulator's windows of real fragmented MP4: opening at a time, a seek
// during a slow window, a window that is missing, one that fails, a codec
// the console can't play, and what an unmounted player leaves behind.
import { expect, test } from './support/test';
import { buildHarness, footage, media, openScene, probe, reach, switchFootage, view, windowsAsked } from './fixtures/playback-harness';

// Media time 0 lies this long before the start position.
const ORIGIN_BEFORE_MS = 691_200_000;
let harness: Awaited<ReturnType<typeof buildHarness>>;

test.beforeAll(async () => {
  test.setTimeout(120_000);
  harness = await buildHarness();
});
test.afterAll(async () => harness?.close());

test('opens at a time and plays it, and the window address stays out of the page', async ({ page, request }) => {
  const { base } = await footage(request);
  const start = base + 100_000;
  const problems: string[] = [];
  await openScene(page, harness, { cameras: ['cam-front'], driver: 'cam-front', startMs: start }, problems);
  await reach(page, start + 3_000);
  const m = await media(page);
  const v = await view(page);
  expect(v.mode).toBe('recorded');
  expect(m.paused).toBe(false);
  // The element's time is the footage time on the player's own timeline.
  expect(m.currentTime - ORIGIN_BEFORE_MS / 1000).toBeCloseTo((v.position_ms - start) / 1000, 0);
  expect(m.src).toMatch(/^blob:/);
  const token = await page.evaluate(() => (JSON.parse(localStorage.getItem('torvena.session')!) as { token: string }).token);
  expect(await page.content()).not.toContain(token);
  expect(await page.content()).not.toContain('/playback/get');
  expect(problems).toEqual([]);
});

test('a seek during a slow window never appends the body it gave up on', async ({ page, request }) => {
  const { base } = await footage(request);
  const first = base + 200_000;
  const second = base + 2_400_000;
  await switchFootage(request, [{ target: 'window', only: 'front_door', delay_ms: 4_000, times: 1 }]);
  await openScene(page, harness, { cameras: ['cam-front'], driver: 'cam-front', startMs: first });
  await expect.poll(async () => (await windowsAsked(request, 'front_door')).some((w) => w.start_ms === first)).toBe(true);
  await page.evaluate((ms) => window.harness!.controller.seek(ms), second);
  await reach(page, second + 2_000);
  // Wait out the slow answer, then look: nothing from the first start is buffered.
  await page.waitForTimeout(4_500);
  const secondMedia = ORIGIN_BEFORE_MS / 1000 + (second - first) / 1000;
  const m = await media(page);
  expect(m.buffered.length).toBeGreaterThan(0);
  for (const [s] of m.buffered) expect(s).toBeGreaterThan(secondMedia - 2);
  const asked = await windowsAsked(request, 'front_door');
  expect(asked.find((w) => w.start_ms === first)?.cut_short).toBe(true);
});

test('a missing window ends the footage there and the clock goes on to what comes next', async ({ page, request }) => {
  const { base, cameras } = await footage(request);
  // The garage recorded two minutes and nothing after: with its first window missing, playback goes live.
  const [garageStart] = cameras.get('cam-garage')!.ranges[0];
  await switchFootage(request, [{ target: 'window', only: 'garage', status: 404, times: 1 }]);
  await openScene(page, harness, { cameras: ['cam-garage'], driver: 'cam-garage', startMs: garageStart + 30_000 });
  await expect.poll(async () => (await view(page)).mode, { timeout: 20_000 }).toBe('live');
  const asked = await windowsAsked(request, 'garage');
  expect(asked.map((w) => w.status)).toEqual([404]);
  expect(base).toBeLessThan(garageStart);
  // Live holds no media source.
  expect((await probe(page)).players).toBe(0);
});

test('a failed window shows as failed and is asked again about 3 s later', async ({ page, request }) => {
  const { base } = await footage(request);
  const start = base + 700_000;
  await switchFootage(request, [{ target: 'window', only: 'front_door', status: 500, times: 1 }]);
  await openScene(page, harness, { cameras: ['cam-front'], driver: 'cam-front', startMs: start });
  await expect.poll(async () => (await view(page)).failed).toBe(true);
  const asked = async () => (await windowsAsked(request, 'front_door')).filter((w) => w.start_ms === start);
  await expect.poll(async () => (await asked()).map((w) => w.status), { timeout: 15_000 }).toEqual([500, 200]);
  // Played from where it failed once the window came.
  await reach(page, start + 3_000, 30_000);
  const m = await media(page);
  expect(m.buffered.some(([s, e]) => s <= ORIGIN_BEFORE_MS / 1000 + 1 && e > ORIGIN_BEFORE_MS / 1000 + 3)).toBe(true);
  const [failed, again] = await asked();
  expect(again.at_ms - failed.at_ms).toBeGreaterThanOrEqual(2_900);
});

test('footage in a codec the console can’t read fails without a source buffer', async ({ page, request }) => {
  const { base } = await footage(request);
  await openScene(page, harness, { cameras: ['cam-vp9'], driver: 'cam-vp9', startMs: base + 60_000 });
  await expect.poll(async () => (await view(page)).failed).toBe(true);
  const p = await probe(page);
  expect(p.fetches).toBeGreaterThan(0);
  expect(p.sourceBuffers).toBe(0);
  expect(p.appends).toBe(0);
});

test('unmounting lets go of every source, object URL and core object', async ({ page, request }) => {
  const { base } = await footage(request);
  const start = base + 100_000;
  await openScene(page, harness, { cameras: ['cam-front', 'cam-heavy'], driver: 'cam-front', startMs: start });
  await expect.poll(async () => (await view(page)).tiles['cam-heavy'], { timeout: 15_000 }).toBe('playing');
  // A preview still over the strip, so that its object URLs count too.
  const strip = page.locator('.timeline');
  const box = (await strip.boundingBox())!;
  await page.mouse.move(box.x + box.width / 2 - 40, box.y + box.height - 20);
  await expect(page.locator('.tl-preview img')).toBeVisible();
  const before = await probe(page);
  expect(before.players).toBe(1 + 1);
  expect(before.objectUrls).toBeGreaterThan(2);
  const video = await page.evaluate(() => {
    window.harness!.unmount();
    return window.harness!.driverVideo!.getAttribute('src');
  });
  expect(video).toBeNull();
  expect(await probe(page)).toMatchObject({ players: 0, objectUrls: 0, coreObjects: 0 });
});
