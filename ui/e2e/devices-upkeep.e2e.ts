// A camera's clock and firmware in Debian's Chromium against the recorder
// simulator: the clock set from the recorder, a firmware file reaching the
// recorder with its progress shown, and the update followed by polling
// until the camera is back.
import { expect, installClock, test } from './support/test';

const FIRMWARE = { name: 'sim-1.1.bin', mimeType: 'application/octet-stream', buffer: Buffer.alloc(300_000, 7) };

test('a camera clock that is behind is set from the recorder', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/devices');
  await page.getByRole('row', { name: /^Garage/ }).click();
  const drawer = page.getByRole('dialog', { name: /Garage/ });
  await expect(drawer).toContainText('2 minutes behind the recorder');
  await expect(drawer).toContainText("This camera's clock is 2 minutes behind. Events it reports are placed at the wrong moment in the footage.");
  await drawer.getByRole('button', { name: 'Set from recorder' }).click();
  await expect(page.getByText('Camera clock set')).toBeVisible();
  await expect(drawer).toContainText('In step with the recorder');
  const [sync] = await sim.requests('/v1/cameras/cam-garage/clock/sync');
  expect(sync.json).toEqual({});
});

test('a firmware file reaches the recorder while its progress is shown', async ({ page, sim, signIn }) => {
  // The answer is held back so the page's progress can be seen; the file has arrived by then.
  await sim.script({
    path: '/v1/cameras/cam-front/firmware',
    method: 'POST',
    delay_ms: 8_000,
    json: { onvif: true, clock: { mode: 'manual', warning: false, set_ignored: false, auto_sync: false, auto_sync_active: false, ntp_from_dhcp: false }, firmware: { method: 'http', max_bytes: 67_108_864, device_busy: false, job: { state: 'failed', detail: 'the camera refused the file' } } },
    times: 1,
  });
  await signIn(page);
  await page.goto('/#/devices');
  await page.getByRole('row', { name: /^Front door/ }).click();
  const drawer = page.getByRole('dialog', { name: /Front door/ });
  await expect(drawer).toContainText('Installed: 1.0');
  await drawer.getByLabel('Firmware file').setInputFiles({ ...FIRMWARE, buffer: Buffer.alloc(0) });
  await expect(drawer).toContainText('That file is empty.');

  await drawer.getByLabel('Firmware file').setInputFiles(FIRMWARE);
  const confirm = page.getByRole('dialog', { name: "Update Front door's firmware?" });
  await expect(confirm).toContainText('The recorder sends sim-1.1.bin (');
  await confirm.getByRole('button', { name: 'Update firmware' }).click();
  await expect(drawer).toContainText('Sending the file to the recorder');
  await expect(drawer.getByRole('meter', { name: 'Sent to the recorder' })).toBeVisible();
  await expect(drawer).toContainText('The camera refused the file.', { timeout: 20_000 });

  const [upload] = await sim.requests('/v1/cameras/cam-front/firmware');
  expect(upload.query).toContainEqual(['filename', 'sim-1.1.bin']);
  expect(Buffer.from(upload.body_b64, 'base64').length).toBe(FIRMWARE.buffer.length);
});

test('an update is followed on each poll until the camera is back', async ({ page, signIn }) => {
  await installClock(page);
  await signIn(page);
  await page.goto('/#/devices');
  await page.getByRole('row', { name: /^Front door/ }).click();
  const drawer = page.getByRole('dialog', { name: /Front door/ });
  await drawer.getByLabel('Firmware file').setInputFiles(FIRMWARE);
  await page.getByRole('dialog', { name: "Update Front door's firmware?" }).getByRole('button', { name: 'Update firmware' }).click();
  await expect(drawer).toContainText('Asking the camera to accept an update');
  await expect(drawer.getByRole('button', { name: 'Update firmware…' })).toBeDisabled();
  for (const step of ['Sending to the camera', 'Waiting for the camera to come back.', 'Updated from 1.0 to 1.1.']) {
    // A step may take more than one poll: move the clock on until it shows.
    await expect(async () => {
      await page.clock.runFor(2_000);
      await expect(drawer).toContainText(step, { timeout: 1_000 });
    }).toPass({ timeout: 30_000 });
  }
  await expect(drawer.getByRole('button', { name: 'Update firmware…' })).toBeEnabled();
});
