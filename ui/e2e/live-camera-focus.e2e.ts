// One camera alone on the Live screen: the still it saves has the picture's
// own size, and the arrows step along the grid's cameras.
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
