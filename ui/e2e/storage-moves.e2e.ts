// Emptying a disk in Debian's Chromium against the recorder simulator: the
// move is started, followed every few seconds while the simulator carries
// it on, paused and resumed, and seen to its end with the disks reloaded.
import { expect, installClock, shot, test } from './support/test';

test('a move off a disk is followed to its end, with its toasts', async ({ page, sim, signIn }) => {
  await installClock(page);
  await signIn(page);
  await page.goto('/#/storage');
  await page.getByRole('button', { name: 'Actions for /mnt/archive' }).click();
  await page.getByRole('menuitem', { name: 'Move footage off this disk…' }).click();
  const dialog = page.getByRole('dialog', { name: 'Move footage off /mnt/archive' });
  await expect(dialog.getByLabel('The camera that records here records to')).toHaveValue('vol-1');
  await dialog.getByRole('button', { name: 'Move footage' }).click();
  await expect(page.getByText('Move started.')).toBeVisible();
  const [start] = (await sim.requests('/v1/storage-moves')).filter((r) => r.method === 'POST');
  expect(start.json).toEqual({ from_volume_id: 'vol-2', to_volume_id: 'vol-1', include_exports: false, speed: 'normal' });

  const row = page.locator('.move-row', { hasText: 'Emptying /mnt/archive' });
  await expect(row).toContainText('Waiting its turn.');
  await expect(page.locator('.disk-row', { hasText: '/mnt/archive' }).getByText('Moving footage')).toBeVisible();

  // The recorder plans the move, then copies footage: the row follows on its 5-second poll.
  await sim.advance('moves');
  await sim.advance('moves');
  await page.clock.runFor(5_000);
  await expect(row).toContainText('about 2 hours left');
  await expect(row.getByRole('meter', { name: /: moved so far$/ })).toHaveAttribute('aria-valuenow', '50');

  await row.getByRole('button', { name: 'Pause' }).click();
  await expect(page.getByText('Move paused.')).toBeVisible();
  await expect(row).toContainText('Paused.');
  await row.getByRole('button', { name: 'Resume' }).click();
  await expect(page.getByText('Move carries on.')).toBeVisible();
  const [resume] = (await sim.requests()).filter((r) => r.path.endsWith('/resume'));
  expect(resume.json).toEqual({});

  const loadsBefore = (await sim.requests('/v1/storage-volumes')).length;
  for (let i = 0; i < 3; i++) await sim.advance('moves');
  await page.clock.runFor(5_000);
  await expect(row).toContainText('Moved 1,284 recordings.');
  await expect(row.getByText('Done', { exact: true })).toBeVisible();
  await expect(row).toContainText('1 file (2.00 MB) is still on /mnt/archive');
  // A move that ends brings the disks' figures again.
  await expect.poll(async () => (await sim.requests('/v1/storage-volumes')).length).toBeGreaterThan(loadsBefore);
  await shot(page, 'move-done');

  // Nothing runs any more: the moves are not asked again.
  const polls = (await sim.requests('/v1/storage-moves')).length;
  await page.clock.runFor(15_000);
  expect((await sim.requests('/v1/storage-moves')).length).toBe(polls);
});
