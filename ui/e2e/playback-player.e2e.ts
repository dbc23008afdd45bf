// One camera's recorded footage in Debian's Chromium, played from the
// simulator's windows of real fragmented MP4: opening at a time, a seek
// during a slow window, seeks that ask only for their target, windows that
// are missing or empty (on opening, while playing, at a seek's target), one
// that fails, a codec the console can't play, and what an unmounted player
// leaves behind. What the frames show is read from the footage's second code.
import { expect, test } from './support/test';
import { framesSeen, misplaced, secondOf, secondsApart, secondsInOrder } from './fixtures/frame-code';
import {
  buildHarness,
  footage,
  media,
  openScene,
  ORIGIN_BEFORE_MS,
  probe,
  reach,
  switchFootage,
  view,
  windowsAsked,
} from './fixtures/playback-harness';
let harness: Awaited<ReturnType<typeof buildHarness>>;
const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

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

test('a seek asks only for windows from its target on, and moves the element once its window is in', async ({ page, request }) => {
  const { base } = await footage(request);
  const start = base + 1_400_000;
  await openScene(page, harness, { cameras: ['cam-front'], driver: 'cam-front', startMs: start });
  await reach(page, start + 2_000);
  // Far ahead, then back behind the start: nothing buffered at either.
  for (const target of [start + 600_000, start - 300_000]) {
    const asked = (await windowsAsked(request, 'front_door')).length;
    const shown = await page.evaluate((ms) => {
      const video = window.harness!.driverVideo!;
      let moves = 0;
      video.addEventListener('seeking', () => moves++);
      window.harness!.controller.seek(ms);
      return new Promise<{ moves: number; at: number }>((done) =>
        video.addEventListener('playing', () => done({ moves, at: Date.now() }), { once: true }),
      );
    }, target);
    expect(shown.moves).toBe(1);
    await reach(page, target + 3_000);
    const after = (await windowsAsked(request, 'front_door')).slice(asked);
    // Until it plays, the target's window alone; after it, only windows on from there.
    expect(after.filter((w) => w.at_ms <= shown.at).map((w) => w.start_ms)).toEqual([target]);
    expect(after.filter((w) => w.start_ms < target || w.start_ms > target + 60_000)).toEqual([]);
  }
});

// Played from 100 s: the footage goes on with the window after the missing one,
// 15 s after its start (on the next whole second: the simulator's windows start there).
const missing = [
  { what: 'a new player’s first window answers 404', rule: { status: 404, times: 1 }, from: 100, to: 101, last: null, resumes: 115 },
  { what: 'a window is dropped for good while playing', rule: { status: 404 }, from: 105, to: 120, last: 114, resumes: 129 },
  { what: 'a window comes back empty while playing', rule: { empty: true, times: 1 }, from: 105, to: 120, last: 114, resumes: 129 },
];
for (const m of missing) {
  test(`${m.what}: at most that window of a recorded range is skipped`, async ({ page, request }) => {
    const { base } = await footage(request);
    const s = (seconds: number) => base + seconds * 1000;
    await switchFootage(request, [{ target: 'window', only: 'front_door', from_ms: s(m.from), to_ms: s(m.to), ...m.rule }]);
    await openScene(page, harness, { cameras: ['cam-front'], driver: 'cam-front', startMs: s(100), frames: '#driver' });
    await reach(page, s(m.resumes + 4), 40_000);
    const frames = await framesSeen(page);
    const shown = secondsInOrder(frames);
    // Every second up to the missing window's, then the footage after it; a new player shows nothing before.
    const at = m.last === null ? -1 : shown.indexOf(secondOf(s(m.last)));
    if (m.last !== null) expect(shown.slice(0, at + 1), JSON.stringify(shown)).toEqual(range(100, m.last).map((x) => secondOf(s(x))));
    expect(secondsApart(shown[at + 1], secondOf(s(m.resumes))), JSON.stringify(shown)).toBeLessThanOrEqual(1);
    expect(misplaced(frames, s(100) - ORIGIN_BEFORE_MS)).toEqual([]);
    expect((await view(page)).mode).toBe('recorded');
  });
}

const seeksOnto = [
  { answer: { status: 404 }, paused: false },
  { answer: { empty: true }, paused: false },
  { answer: { status: 404 }, paused: true },
];
for (const { answer, paused } of seeksOnto) {
  const how = `${answer.status ?? 'empty'}${paused ? ' while paused' : ''}`;
  test(`a seek onto a window answered ${how} plays on from the target, not what was buffered`, async ({ page, request }) => {
    const { base } = await footage(request);
    const s = (seconds: number) => base + seconds * 1000;
    await openScene(page, harness, { cameras: ['cam-front'], driver: 'cam-front', startMs: s(100), frames: '#driver' });
    await reach(page, s(102));
    await switchFootage(request, [{ target: 'window', only: 'front_door', from_ms: s(700), to_ms: s(701), times: 1, ...answer }]);
    await expect.poll(async () => (await framesSeen(page)).length).toBeGreaterThan(0);
    if (paused) await page.evaluate(() => window.harness!.controller.act((t, now) => t.setPlaying(false, now)));
    const seekAt = await page.evaluate((ms) => {
      const at = Date.now();
      window.harness!.controller.seek(ms);
      return at;
    }, s(700));
    if (paused) {
      // The paused clock stays at the target; playing again goes on with the next window.
      await expect.poll(async () => (await windowsAsked(request, 'front_door')).some((w) => w.start_ms === s(700))).toBe(true);
      await page.evaluate(() => window.harness!.controller.act((t, now) => t.setPlaying(true, now)));
    }
    await reach(page, s(718), 30_000);
    // After the seek the old footage stopped (frames already on their way to
    // the screen aside), and the first new frames are those of the window after the target's.
    const origin = s(100) - ORIGIN_BEFORE_MS;
    const frames = await framesSeen(page);
    const lastOld = Math.max(...frames.filter((f) => f.at <= seekAt).map((f) => f.mediaTime));
    const onTheirWay = (f: (typeof frames)[number]) => f.mediaTime > lastOld && f.mediaTime < lastOld + 0.25;
    const after = frames.filter((f) => f.at > seekAt && !onTheirWay(f) && f.second !== null);
    expect(misplaced(after, origin)).toEqual([]);
    expect(after.filter((f) => origin + f.mediaTime * 1000 < s(715))).toEqual([]);
    expect(secondsInOrder(after).slice(0, 3)).toEqual([715, 716, 717].map((x) => secondOf(s(x))));
  });
}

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
