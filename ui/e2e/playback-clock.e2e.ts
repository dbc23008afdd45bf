// Several seconds to minutes of real playback on the shared clock: holes in
// the recording crossed or skipped, two cameras that take turns, and 16×
// for a minute, at a small and at a main stream's bit rate.
import type { Page } from '@playwright/test';
import { expect, test } from './support/test';
import { buildHarness, footage, media, openScene, probe, reach, view } from './fixtures/playback-harness';

let harness: Awaited<ReturnType<typeof buildHarness>>;

test.beforeAll(async () => {
  test.setTimeout(120_000);
  harness = await buildHarness();
});
test.afterAll(async () => harness?.close());

const samples = (page: Page) => page.evaluate(() => window.harness!.samples.map((s) => ({ ...s })));

test('a 1 s hole is crossed without a skip and a 10 s hole is skipped', async ({ page, request }) => {
  const { base } = await footage(request);
  const s = (seconds: number) => base + seconds * 1000;
  await openScene(page, harness, { cameras: ['cam-front'], driver: 'cam-front', startMs: s(296) });
  await reach(page, s(303), 30_000);
  await page.evaluate((ms) => window.harness!.controller.seek(ms), s(596));
  await reach(page, s(612), 30_000);
  const seen = await samples(page);
  expect(seen.every((x) => x.mode === 'recorded' && !x.failed)).toBe(true);
  // Across the short hole the clock moved in small steps; across the long one it jumped.
  const steps = (from: number, to: number) =>
    seen.slice(1).flatMap((x, i) => (seen[i].pos >= from && x.pos <= to ? [x.pos - seen[i].pos] : []));
  expect(Math.max(...steps(s(298), s(303)))).toBeLessThan(1_500);
  expect(seen.some((x) => x.pos > s(601) && x.pos < s(609))).toBe(false);
});

test('two cameras that recorded in turns play across without a gap', async ({ page, request }) => {
  const { base } = await footage(request);
  const s = (seconds: number) => base + seconds * 1000;
  // The front door stops at 1,200 s for two minutes; the garage recorded just then.
  await openScene(page, harness, { cameras: ['cam-front', 'cam-garage'], startMs: s(1_194) });
  await expect(page.getByText('No recording at this time')).toHaveCount(1);
  await reach(page, s(1_206), 45_000);
  await expect.poll(async () => (await view(page)).tiles['cam-garage']).toBe('playing');
  const seen = (await samples(page)).filter((x) => x.pos >= s(1_194));
  expect(seen.map((x) => x.mode).filter((m) => m !== 'recorded')).toEqual([]);
  expect(seen.at(-1)!.pos).toBeLessThan(s(1_260));
});

test('dragging the strip moves the footage under the playhead, and a click jumps to where it lands', async ({ page, request }) => {
  const { base } = await footage(request);
  const start = base + 100_000;
  await openScene(page, harness, { cameras: ['cam-front'], driver: 'cam-front', startMs: start });
  await reach(page, start + 1_000, 30_000);
  const strip = (await page.locator('.timeline').boundingBox())!;
  const msPerPx = 600_000 / strip.width;
  const y = strip.y + strip.height - 20;
  const cx = strip.x + strip.width / 2;
  const before = (await view(page)).position_ms;
  await page.mouse.move(cx, y);
  await page.mouse.down();
  await page.mouse.move(cx - 100, y, { steps: 5 });
  await expect(page.locator('.timeline.dragging')).toHaveCount(1);
  await page.mouse.up();
  // 100 px to the left is later footage; the clock moved a little on its own meanwhile.
  const dragged = (await view(page)).position_ms - before;
  expect(dragged).toBeGreaterThan(100 * msPerPx - 1_000);
  expect(dragged).toBeLessThan(100 * msPerPx + 30_000);
  const afterDrag = (await view(page)).position_ms;
  await page.mouse.click(cx + 50, y);
  const clicked = (await view(page)).position_ms - afterDrag;
  expect(clicked).toBeGreaterThan(50 * msPerPx - 1_000);
  expect(clicked).toBeLessThan(50 * msPerPx + 30_000);
  await reach(page, afterDrag + clicked + 2_000, 30_000);
  expect((await view(page)).mode).toBe('recorded');
});

async function sixteenTimes(page: Page, camera: string, startMs: number) {
  await openScene(page, harness, { cameras: [camera], driver: camera, startMs });
  await reach(page, startMs + 1_000, 30_000);
  await page.evaluate(() => window.harness!.controller.act((t) => t.setSpeed(16)));
  const began = (await view(page)).position_ms;
  await page.waitForTimeout(60_000);
  const v = await view(page);
  const m = await media(page);
  const seen = await samples(page);
  expect(seen.some((x) => x.failed)).toBe(false);
  expect(v.speed).toBe(16);
  expect(v.mode).toBe('recorded');
  expect(m.paused).toBe(false);
  // Far further than the one minute that plain speed would have played.
  expect(v.position_ms - began).toBeGreaterThan(120_000);
  return probe(page);
}

test('16× plays on for a minute', async ({ page, request }) => {
  test.setTimeout(150_000);
  const { base } = await footage(request);
  await sixteenTimes(page, 'cam-front', base + 1_330_000);
});

test('16× at a main stream’s bit rate plays on for a minute without failing', async ({ page, request }) => {
  test.setTimeout(150_000);
  const { base } = await footage(request);
  const p = await sixteenTimes(page, 'cam-heavy', base + 60_000);
  test.info().annotations.push({ type: 'quota refusals', description: String(p.quotaRefusals) });
});
