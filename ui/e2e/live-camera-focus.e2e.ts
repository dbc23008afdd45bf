// One camera alone on the Live screen: the still it saves has the picture's
// own size, the arrows step along the grid's cameras, and on a phone its More
// menu holds the actions the bar has no room for.
import { readFileSync } from 'node:fs';
import { expect, test } from './support/test.js';
import { makeLiveMedia, startWithLayout, waitPlaying } from './live-helpers.js';

test.beforeAll(() => makeLiveMedia());

/** Width and height from a JPEG's start-of-frame segment. */
function jpegSize(bytes: Buffer): { width: number; height: number } {
  let at = 2;
  while (at < bytes.length) {
    const marker = bytes[at + 1];
    const length = bytes.readUInt16BE(at + 2);
    if (marker >= 0xc0 && marker <= 0xc3) return { height: bytes.readUInt16BE(at + 5), width: bytes.readUInt16BE(at + 7) };
    at += 2 + length;
  }
  throw new Error('no frame header');
}

test('a still is saved at the picture size under the camera path and local time; arrows step along the grid', async ({ page, signIn }) => {
  await signIn(page);
  await startWithLayout(page, ['cam-garage', 'cam-front']);
  await page.goto('/#/live');
  await page.getByRole('button', { name: 'Front door. Open' }).click();
  await expect(page.getByRole('button', { name: 'All cameras' })).toBeVisible();
  await waitPlaying(page);
  const size = await page.$eval('video', (v: HTMLVideoElement) => ({ width: v.videoWidth, height: v.videoHeight }));

  const download = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Save a still image' }).click();
  const file = await download;
  expect(file.suggestedFilename()).toMatch(/^front_door-\d{8}-\d{6}\.jpg$/);
  expect(jpegSize(readFileSync((await file.path())!))).toEqual(size);

  await page.keyboard.press('ArrowRight');
  await expect(page.locator('.live-bar-title')).toContainText('Garage');
  await page.keyboard.press('ArrowRight');
  await expect(page.locator('.live-bar-title')).toContainText('Front door');
});

test('each press of a pan/tilt/zoom button sends one move and one stop; a held key sends one move', async ({ page, sim, signIn }) => {
  await signIn(page);
  await startWithLayout(page, ['cam-garage']);
  await page.goto('/#/live');
  await page.getByRole('button', { name: 'Garage. Open' }).click();
  const log = async () => ((await sim.control<Record<string, { op: string }[]>>('GET', '/__sim/ptz'))['cam-garage'] ?? []).map((x) => JSON.stringify(x));
  const move = (pan: number, tilt: number, zoom = 0) => JSON.stringify({ op: 'move', pan, tilt, zoom });
  const stop = JSON.stringify({ op: 'stop' });

  const left = page.getByRole('button', { name: 'Pan left' });
  await left.hover();
  await page.mouse.down();
  await expect.poll(log).toEqual([move(-0.5, 0)]);
  await page.mouse.up();
  await expect.poll(log).toEqual([move(-0.5, 0), stop]);

  const up = page.getByRole('button', { name: 'Tilt up' });
  await up.focus();
  await page.keyboard.down(' ');
  await page.keyboard.down(' ');
  await page.keyboard.down(' ');
  await page.keyboard.up(' ');
  await expect.poll(log).toEqual([move(-0.5, 0), stop, move(0, 0.5), stop]);

  await page.getByLabel('Save this view as a preset').fill('  Gate  ');
  await page.getByRole('button', { name: 'Save', exact: true }).click();
  await expect(page.getByText('Preset saved')).toBeVisible();
  await page.getByRole('button', { name: 'Gate' }).click();
  await expect.poll(log).toEqual([move(-0.5, 0), stop, move(0, 0.5), stop, JSON.stringify({ op: 'goto', preset: '1' })]);
});

test('a doorbell conversation is followed while it runs and stays shown through its event once ended', async ({ page, sim, signIn }) => {
  await signIn(page);
  await startWithLayout(page, ['cam-front']);
  await page.goto('/#/live');
  await page.getByRole('button', { name: 'Front door. Open' }).click();
  await page.getByRole('button', { name: 'Talk to visitor' }).click();
  const section = page.getByRole('region', { name: 'Conversation' });
  await expect(section.getByText('Talking now')).toBeVisible();
  await expect(section.getByText('Nothing has been said yet.')).toBeVisible();

  await sim.control('POST', '/__sim/doorbell', { camera: 'cam-front', line: { by: 'visitor', text: 'Parcel for you' } });
  await expect(section.getByText('Parcel for you')).toBeVisible();
  await sim.control('POST', '/__sim/doorbell', { camera: 'cam-front', end: 'goodbye' });
  await expect(section.getByText(/The assistant said goodbye/)).toBeVisible();
  await expect(section.getByText('Talking now')).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Talk to visitor' })).toBeVisible();
});

test('on a phone the camera’s More menu offers adding the moment to an investigation, its details and full screen', async ({ page, signIn }) => {
  await page.setViewportSize({ width: 390, height: 800 });
  await signIn(page);
  await startWithLayout(page, ['cam-front']);
  await page.goto('/#/live');
  await page.getByRole('button', { name: 'Front door, Online. Open' }).click();
  await expect(page.getByRole('button', { name: 'All cameras' })).toBeVisible();

  const more = page.locator('.live-bar').getByRole('button', { name: 'More', exact: true });
  await more.click();
  await expect(page.getByRole('menu').getByRole('menuitem')).toHaveText(['Add to an investigation', 'Camera details', 'Full screen']);
  await page.getByRole('menuitem', { name: 'Add to an investigation' }).click();
  const adding = page.getByRole('dialog', { name: 'Add to investigation' });
  await expect(adding).toBeVisible();
  await adding.getByRole('button', { name: 'Cancel' }).click();

  await more.click();
  await page.getByRole('menuitem', { name: 'Camera details' }).click();
  const details = page.getByRole('dialog', { name: 'Front door' });
  await expect(details.getByText('Recording', { exact: true })).toBeVisible();
});
