// The camera drawer in Debian's Chromium against the recorder simulator:
// a stream address copied and read back from the clipboard, the panel
// hidden when the recorder refuses it, renaming back to the path, and
// playback opened without a time.
import { expect, test } from './support/test';

test('a stream address is copied to the clipboard', async ({ page, context, signIn }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await signIn(page);
  await page.goto('/#/devices');
  await page.getByRole('row', { name: 'Front door, Online. Open details' }).click();
  const drawer = page.getByRole('dialog', { name: /Front door/ });
  await expect(drawer).toContainText('If the address does not open, replace 192.0.2.2 with the address you use for the recorder at home. The recorder also has the address fd00::2.');
  await drawer.getByRole('button', { name: 'Copy main stream address of Front door' }).click();
  await expect(drawer.getByRole('button', { name: 'Copy main stream address of Front door' })).toHaveText('Copied');
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('rtsp://192.0.2.2:8554/front_door');
  await expect(drawer.getByRole('link', { name: 'Open camera settings' })).toHaveAttribute('rel', 'noopener noreferrer');
});

test('the stream panel is hidden when refused, and shows the failure otherwise', async ({ page, sim, signIn }) => {
  await sim.script(
    { path: '/v1/cameras/cam-front/stream-addresses', status: 403, json: { error: 'not allowed' } },
    { path: '/v1/cameras/cam-garage/stream-addresses', status: 500, json: { error: 'stream server down' }, times: 1 },
  );
  await signIn(page);
  await page.goto('/#/devices');
  await page.getByRole('row', { name: /^Front door/ }).click();
  const front = page.getByRole('dialog', { name: /Front door/ });
  await expect(front.getByRole('heading', { name: 'Event detection' })).toBeVisible();
  await expect(front.getByRole('heading', { name: 'Use in other apps' })).toHaveCount(0);
  await front.getByRole('button', { name: 'Close' }).first().click();

  await page.getByRole('row', { name: /^Garage/ }).click();
  const garage = page.getByRole('dialog', { name: /Garage/ });
  await expect(garage.getByRole('heading', { name: 'Use in other apps' })).toBeVisible();
  await garage.getByRole('button', { name: 'Try again' }).click();
  await expect(garage.getByRole('button', { name: 'Copy main stream address of Garage' })).toBeVisible();
});

test('renaming a camera to its stream path clears its display name', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/devices');
  await page.getByRole('row', { name: /^Front door/ }).click();
  const drawer = page.getByRole('dialog', { name: /Front door/ });
  await drawer.getByRole('button', { name: 'Rename' }).click();
  await drawer.getByLabel('Camera name').fill(' front_door ');
  await drawer.getByRole('button', { name: 'Save' }).click();
  await expect(page.getByText('Camera renamed')).toBeVisible();
  const patches = (await sim.requests('/v1/cameras/cam-front')).filter((r) => r.method === 'PATCH');
  expect(patches.map((r) => r.json)).toEqual([{ display_name: '' }]);
});

test('the drawer opens playback of the camera without a time', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/#/devices');
  await page.getByRole('row', { name: /^Front door/ }).click();
  await page.getByRole('dialog', { name: /Front door/ }).getByRole('button', { name: 'Playback', exact: true }).click();
  await expect(page).toHaveURL(/#\/playback$/);
  // A tab opened at a time is named after it; this one only after its camera.
  await expect(page.getByRole('tab', { name: 'Front door', exact: true })).toBeVisible();
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('torvena.playback.tabs') ?? '{}'));
  expect(stored.tabs.find((t: { cameras: string[] }) => t.cameras.includes('cam-front'))?.atMs).toBeNull();
});
