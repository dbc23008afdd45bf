// The storage screen's disks in Debian's Chromium against the recorder
// simulator: adding a disk whose check warns, and a missing disk's notice
// naming the cameras that stopped, but only when there are few.
import type { Page } from '@playwright/test';
import { expect, shot, test } from './support/test';

async function openStorage(page: Page, signIn: (page: Page) => Promise<unknown>) {
  await signIn(page);
  await page.goto('/#/storage');
  await expect(page.getByRole('heading', { name: 'Disks' })).toBeVisible();
}

test('a disk is added after its check, once its warning is confirmed', async ({ page, sim, signIn }) => {
  await openStorage(page, signIn);
  await page.getByRole('button', { name: 'Add a disk' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add a disk' });
  await dialog.getByRole('button', { name: /^\/mnt\/usb/ }).click();
  await expect(dialog.getByLabel("Folder on the recorder's computer")).toHaveValue('/mnt/usb');
  await dialog.getByRole('button', { name: 'Check this folder' }).click();

  const warning = dialog.getByRole('checkbox', { name: /too slow for every camera/ });
  await expect(dialog.getByText('Confirm each of these before the disk is added:')).toBeVisible();
  await expect(dialog.getByText('Wrote at 14 MB/s, read back at 240 MB/s')).toBeVisible();
  await expect(dialog.getByLabel('Name')).toHaveValue('usb');
  const add = dialog.getByRole('button', { name: 'Add disk' });
  await expect(add).toBeDisabled();
  await warning.check();
  await expect(add).toBeEnabled();
  await shot(page, 'add-disk-checked');
  await add.click();

  await expect(page.getByText('Disk added.')).toBeVisible();
  await expect(dialog).toBeHidden();
  await expect(page.locator('.disk-row', { hasText: '/mnt/usb' }).getByText('No camera records here yet')).toBeVisible();
  const [sent] = await sim.requests('/v1/storage-volumes').then((all) => all.filter((r) => r.method === 'POST'));
  expect(sent.json).toEqual({ path: '/mnt/usb', name: 'usb', create: false, adopt: false, accept_warnings: ['slow'] });
  const [test] = await sim.requests('/v1/storage-volumes/test');
  expect(test.json).toEqual({ path: '/mnt/usb', create: false });
});

test('a missing disk names its two stopped cameras, and not five', async ({ page, sim, signIn }) => {
  const missing = (id: string, path: string) => ({
    id,
    name: '',
    mount_path: path,
    status: 'missing',
    condition: 'missing',
    state: 'active',
    is_default: false,
    registered: true,
    capacity_bytes: 0,
    used_bytes: 0,
    cameras_recording: 2,
  });
  const blocked = (camera_id: string, volume_id: string) => ({ camera_id, volume_id, blocked: true, previous_volume_ids: [] });
  await sim.control('POST', '/__sim/storage', {
    add_volumes: [missing('vol-7', '/mnt/two'), missing('vol-8', '/mnt/five')],
    assignments: [
      blocked('cam-front', 'vol-7'),
      blocked('cam-garage', 'vol-7'),
      ...['cam-drive', 'cam-yard', 'cam-old-1', 'cam-old-2', 'cam-old-3'].map((id) => blocked(id, 'vol-8')),
    ],
  });
  await openStorage(page, signIn);
  const two = page.locator('.disk-row', { hasText: '/mnt/two' });
  await expect(two.getByRole('alert')).toContainText(
    'This disk is not there. 2 cameras that record to it have stopped recording (Front door and Garage). They start again by themselves when the disk is back.',
  );
  const five = page.locator('.disk-row', { hasText: '/mnt/five' });
  await expect(five.getByRole('alert')).toContainText(
    'This disk is not there. 5 cameras that record to it have stopped recording. They start again by themselves when the disk is back.',
  );
  await expect(five.getByRole('alert')).toContainText('choose Use this folder anyway');
  await shot(page, 'missing-disks', true);
});
