// Live video in a tile: WebRTC refused in its several ways falls back to HLS
// through the playback library; HLS failures are retried; covers match masks,
// and until the masks are known a picture stays covered and no still is saved.
import { expect, test } from './support/test.js';
import { libraryFetches, live, liveSessions, makeLiveMedia, startWithLayout, transportOf, waitPlaying } from './live-helpers.js';

test.beforeAll(() => makeLiveMedia());

const POST = '/v1/live/webrtc';

test('a recorder without WebRTC plays over HLS and is not asked again for that path', async ({ page, sim, signIn }) => {
  await signIn(page);
  await startWithLayout(page, ['cam-front']);
  const library = libraryFetches(page);
  await page.goto('/#/live');
  await waitPlaying(page);
  // The library plays it on a media source, even though this browser also plays HLS by itself; it was
  // fetched only once the offer was refused.
  expect(await transportOf(page)).toBe('mse');
  expect(library).toEqual(['after the offer']);
  const posts = await sim.requests(POST);
  expect(posts.map((r) => r.json)).toEqual([{ path: 'front_door', sdp: expect.stringContaining('m=video') }]);
  expect(await sim.requests('/hls/front_door/index.m3u8')).not.toHaveLength(0);

  // The tile starts again when Live is shown again: still HLS, no second offer.
  await page.evaluate(() => (location.hash = '#/playback'));
  await expect(page.locator('video')).toHaveCount(0);
  await page.evaluate(() => (location.hash = '#/live'));
  await waitPlaying(page);
  expect(await sim.requests(POST)).toHaveLength(1);
  expect(library).toHaveLength(1);
});

test('an answer that is not SDP counts as refused and its session is released', async ({ page, sim, signIn }) => {
  await live(sim, { webrtc: 'garbage' });
  await signIn(page);
  await startWithLayout(page, ['cam-front']);
  await page.goto('/#/live');
  await waitPlaying(page);
  expect(await transportOf(page)).toBe('mse');
  expect(await sim.requests(POST)).toHaveLength(1);
  await expect.poll(async () => (await liveSessions(sim)).deleted).toEqual(['rtc-1']);
});

test('an answer later than 12 s counts as refused, and the late answer is released', async ({ page, sim, signIn }) => {
  test.setTimeout(90_000);
  await live(sim, { webrtc: 'late' });
  await signIn(page);
  await startWithLayout(page, ['cam-front']);
  await page.goto('/#/live');
  await expect(page.getByText('Connecting')).toBeVisible();
  // Nothing plays over HLS while the offer waits for its answer.
  expect(await sim.requests('/hls/front_door/index.m3u8')).toHaveLength(0);
  await waitPlaying(page);
  expect(await transportOf(page)).toBe('mse');
  await expect.poll(async () => (await liveSessions(sim)).deleted, { timeout: 30_000 }).toEqual(['rtc-1']);
  expect(await sim.requests(POST)).toHaveLength(1);
});

test('an HLS stream that fails shows Reconnecting, is tried again, and plays once the recorder serves it', async ({ page, sim, signIn }) => {
  // The delays themselves (5 s, or 5, 10, 20 … s with back-off) are checked with fake timers in the unit tests.
  test.setTimeout(90_000);
  await live(sim, { hls_errors: { front_door: 500 } });
  await signIn(page);
  await startWithLayout(page, ['cam-front']);
  await page.goto('/#/live');
  const playlist = '/hls/front_door/index.m3u8';
  const asked = async () => (await sim.requests(playlist)).length;
  await expect(page.locator('.live-video-note')).toHaveText('Reconnecting', { timeout: 30_000 });
  const failed = await asked();
  await expect.poll(asked, { timeout: 30_000 }).toBeGreaterThan(failed);
  await expect(page.locator('.live-video-note')).toHaveText('Reconnecting', { timeout: 30_000 });

  await live(sim, { hls_errors: { front_door: 0 } });
  await waitPlaying(page);
  expect(await transportOf(page)).toBe('mse');
  await expect(page.locator('.live-video-note')).toHaveCount(0);
  // A recorder without WebRTC was asked once; every later attempt went straight to HLS.
  expect(await sim.requests(POST)).toHaveLength(1);
});

test('covers are drawn where the masks are, with their label on a large picture', async ({ page, sim, signIn }) => {
  const polygon = [[0.1, 0.2], [0.7, 0.2], [0.7, 0.8], [0.1, 0.8]];
  await live(sim, { masks: [{ camera_id: 'cam-front', polygons: [polygon], on_camera: false, privacy_revision: 3 }] });
  await signIn(page);
  await startWithLayout(page, ['cam-front']);
  await page.goto('/#/live');
  await waitPlaying(page);
  const svg = page.locator('.cover-svg');
  await expect(svg).toHaveAttribute('viewBox', '0 0 640 360');
  const points = await svg.locator('polygon').getAttribute('points');
  expect(points?.split(' ').map((p) => p.split(',').map(Number))).toEqual(polygon.map(([x, y]) => [x * 640, y * 360]));
  await expect(svg.getByText('Covered in this console only')).toBeVisible();
});

test('until the first mask answer arrives the picture stays covered and no still is saved', async ({ page, sim, signIn }) => {
  const polygon = [[0.1, 0.2], [0.7, 0.2], [0.7, 0.8], [0.1, 0.8]];
  await live(sim, { masks: [{ camera_id: 'cam-front', polygons: [polygon], on_camera: false, privacy_revision: 1 }] });
  await sim.script({ path: '/v1/privacy-masks', status: 503, json: { error: 'busy' } });
  await signIn(page);
  await startWithLayout(page, ['cam-front']);
  await page.goto('/#/live');
  await page.getByRole('button', { name: 'Front door. Open' }).click();
  await waitPlaying(page);

  const unknown = page.locator('.focus-picture .covers-unknown');
  await expect(unknown).toBeVisible();
  await expect(page.locator('.cover-svg')).toHaveCount(0);
  const [picture, covered] = await Promise.all([page.locator('.focus-picture video').boundingBox(), unknown.boundingBox()]);
  expect(covered).toEqual(picture);
  await page.getByRole('button', { name: 'Save a still image' }).click();
  await expect(page.getByText('There is no picture to save yet')).toBeVisible();

  // The recorder answers again: the next request, soon after the failed one, brings the covers.
  await sim.control('DELETE', '/__sim/script');
  await expect(page.locator('.cover-svg polygon')).toHaveCount(1, { timeout: 60_000 });
  await expect(unknown).toHaveCount(0);
  const downloading = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Save a still image' }).click();
  expect((await downloading).suggestedFilename()).toMatch(/\.jpg$/);
});
