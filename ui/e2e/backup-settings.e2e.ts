// Settings backups end to end against the simulated recorder: a backup made
// with a passphrase, downloaded, and restored in parts through a failed part,
// the preview, the confirmation and the restart; the whole-recorder restore
// through its restart; and Cancel and failures that leave nothing behind on
// the recorder.
import { readFile } from 'node:fs/promises';
import type { Route } from '@playwright/test';
import { expect, installClock, test } from './support/test';

const PASSPHRASE = 'correct horse battery';

test('a settings backup is downloaded and restored, resuming after a failed part', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/backup', { part_bytes: 64, fail_part: 2 });
  await signIn(page);
  await installClock(page);
  await page.goto('/#/settings/backup');
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Settings backup', exact: true }) });
  await expect(card).toContainText('No backup has been made yet.');

  await card.getByRole('button', { name: 'Download backup' }).click();
  const made = page.getByRole('dialog', { name: 'Back up settings' });
  await made.getByLabel('Passphrase', { exact: true }).fill('short');
  await made.getByRole('button', { name: 'Make backup' }).click();
  await expect(made).toContainText('Use at least 8 characters.');
  await expect(made).toContainText('The two do not match.');
  await made.getByLabel('Passphrase', { exact: true }).fill(PASSPHRASE);
  await made.getByLabel('Passphrase again').fill(PASSPHRASE);
  const downloading = page.waitForEvent('download');
  await made.getByRole('button', { name: 'Make backup' }).click();
  const download = await downloading;
  expect(download.suggestedFilename()).toBe('simulated-site-settings.tvnbackup');
  const archive = await readFile((await download.path())!);
  await expect(made).toBeHidden();
  await expect(card).toContainText(/Last backup: .* by admin\./);

  await card.getByLabel('Choose a backup file').setInputFiles({ name: 'moved.tvnbackup', mimeType: '', buffer: archive });
  const restore = page.getByRole('dialog', { name: 'Restore from a backup' });
  await expect(restore).toContainText('moved.tvnbackup');
  // The second part fails with 409; after a second the upload goes on from where the recorder stands.
  await expect.poll(async () => (await sim.control<{ parts: number }>('POST', '/__sim/backup')).parts).toBe(2);
  await page.clock.runFor(1_000);

  const unlock = page.getByRole('dialog', { name: 'Open the backup' });
  await expect(unlock).toContainText('Backup of Simulated site, made');
  await unlock.getByLabel('Passphrase of this backup').fill('not the passphrase');
  await unlock.getByRole('button', { name: 'Open backup' }).click();
  await expect(unlock.getByRole('alert')).toHaveText('Wrong passphrase');
  await unlock.getByLabel('Passphrase of this backup').fill(PASSPHRASE);
  await unlock.getByRole('button', { name: 'Open backup' }).click();

  const preview = page.getByRole('dialog', { name: 'Restore these settings?' });
  await expect(preview).toContainText('Simulated site (this recorder)');
  await expect(preview).toContainText('installer (admin)');
  await expect(preview).toContainText('This recorder’s recordings, events and audit log');
  await preview.getByRole('button', { name: 'Restore these settings…' }).click();
  const confirm = page.getByRole('dialog', { name: 'Replace this recorder’s settings?' });
  await confirm.getByRole('button', { name: 'Restore and restart' }).click();

  const waiting = page.getByRole('dialog', { name: 'Restoring settings' });
  await expect(waiting).toContainText('The recorder is restarting…');
  await page.clock.runFor(2_500);
  await expect.poll(async () => (await sim.requests('/v1/system/info')).length).toBeGreaterThan(0);
  await sim.advance('restart');
  await page.clock.runFor(2_000);
  await expect(page.getByRole('dialog', { name: 'The recorder is back' })).toBeVisible();

  // The failed second part is sent again from the offset the recorder reported.
  const offsets = (await sim.requests()).filter((r) => r.path.endsWith('/parts')).map((r) => new URLSearchParams(r.query).get('offset'));
  expect(offsets.slice(0, 3)).toEqual(['0', '64', '64']);
  expect(offsets.at(-1)).toBe(String(Math.floor((archive.length - 1) / 64) * 64));
  // The restore was confirmed, so closing did not discard it.
  expect((await sim.requests()).some((r) => r.method === 'DELETE' && r.path.includes('/restores/'))).toBe(false);
});

test('a configuration file is checked and applied', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/#/settings/backup');
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Settings backup', exact: true }) });
  const json = (value: unknown) => ({ name: 'config.JSON', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(value)) });
  await card.getByLabel('Choose a backup file').setInputFiles(json([1, 2]));
  await expect(page.getByRole('dialog', { name: 'Restore from a backup' })).toContainText(
    'This file is neither a Torvena backup nor a configuration file this recorder can read.',
  );
  await page.locator('.modal-foot').getByRole('button', { name: 'Close' }).click();

  await card.getByLabel('Choose a backup file').setInputFiles(json({ retention_days: 14, camera_paths: {}, extra: 1 }));
  const dialog = page.getByRole('dialog', { name: 'Restore a configuration file' });
  await expect(dialog).toContainText('2 settings will change');
  await expect(dialog).toContainText('retention_days: 30 → 14');
  await expect(dialog).toContainText('Left as they are on this recorder: extra');
  await dialog.getByRole('button', { name: 'Apply configuration' }).click();
  await expect(page.getByText('Configuration restored')).toBeVisible();
});

test('a whole-recorder backup is restored and the recorder restarts with it', async ({ page, sim, signIn }) => {
  await signIn(page);
  await installClock(page);
  await page.goto('/#/settings/backup');
  const backup = page.locator('.card', { has: page.getByRole('heading', { name: 'Back up', exact: true }) });
  const downloading = page.waitForEvent('download');
  await backup.getByRole('button', { name: 'Download a backup' }).click();
  const download = await downloading;
  expect(download.suggestedFilename()).toBe('recorder-backup.zip');
  const zip = await readFile((await download.path())!);
  // Without a name from the recorder the file is named after the site and the day.
  await sim.control('POST', '/__sim/backup', { named: false });
  const unnamed = page.waitForEvent('download');
  await backup.getByRole('button', { name: 'Download a backup' }).click();
  expect((await unnamed).suggestedFilename()).toMatch(/^torvena-backup-simulated-site-\d{4}-\d{2}-\d{2}\.zip$/);

  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Restore', exact: true }) });
  await card.getByLabel('Backup file').setInputFiles({ name: 'recorder-backup.zip', mimeType: 'application/zip', buffer: zip });
  await page.getByRole('dialog', { name: 'Restore from this backup?' }).getByRole('button', { name: 'Check and restore' }).click();
  await expect(card).toContainText('(version 1.2.0, 3 cameras, 1 user) is ready.');
  await card.getByRole('button', { name: 'Restart now' }).click();
  // The recorder comes back only from a restart it was asked for: the request must have arrived first.
  await expect.poll(async () => (await sim.requests('/v1/recorder/restart')).filter((r) => r.method === 'POST').length).toBe(1);
  await sim.advance('restart');
  // The page asks again 1.5 s after each answer; the clock moves on until the answer after the restart has come.
  await expect
    .poll(async () => {
      await page.clock.runFor(1_500);
      return card.textContent();
    })
    .toContain('The recorder restarted with the backup.');
});

test('a restore given up on is discarded, and too many wrong passphrases send the user back to the file', async ({ page, request, sim, signIn }) => {
  const { token } = await sim.login('admin');
  const auth = { headers: { authorization: `Bearer ${token}` } };
  const made = await (await request.post('/v1/system/backup/archives', { ...auth, data: { passphrase: PASSPHRASE } })).json();
  const archive = await (await request.get(`/v1/system/backup/archives/${made.id}`, auth)).body();
  const file = { name: 'moved.tvnbackup', mimeType: '', buffer: archive };

  await signIn(page);
  await page.goto('/#/settings/backup');
  const chooser = page.getByLabel('Choose a backup file');
  await chooser.setInputFiles(file);
  const unlock = page.getByRole('dialog', { name: 'Open the backup' });
  await unlock.getByRole('button', { name: 'Cancel' }).click();
  await expect.poll(async () => (await sim.requests()).filter((r) => r.method === 'DELETE' && r.path.includes('/restores/')).length).toBe(1);

  await sim.control('POST', '/__sim/backup', { gone: true });
  await chooser.setInputFiles(file);
  await unlock.getByLabel('Passphrase of this backup').fill('anything at all');
  await unlock.getByRole('button', { name: 'Open backup' }).click();
  await expect(page.getByRole('dialog', { name: 'Restore from a backup' })).toContainText('Too many wrong passphrases. Choose the file again.');
  await page.locator('.modal-foot').getByRole('button', { name: 'Close' }).click();
  // The recorder dropped that restore itself; nothing is left to discard.
  expect((await sim.requests()).filter((r) => r.method === 'DELETE' && r.path.includes('/restores/'))).toHaveLength(1);
});

const ZIP = { name: 'recorder-backup.zip', mimeType: 'application/zip', buffer: Buffer.from('PK\u0003\u0004 a whole-recorder backup') };
const wholeStaged = async (sim: { control: <T>(method: 'POST', path: string) => Promise<T> }) =>
  (await sim.control<{ whole_staged: boolean }>('POST', '/__sim/backup')).whole_staged;

test('Cancel while a whole-recorder backup is on its way stops the upload, and the recorder keeps nothing', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/settings/backup');
  // The upload is held in the browser, so Cancel comes while the file is still on its way.
  const held = new Promise<Route>((resolve) => void page.route('**/v1/recorder/restore', resolve));
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Restore', exact: true }) });
  await card.getByLabel('Backup file').setInputFiles(ZIP);
  const dialog = page.getByRole('dialog', { name: 'Restore from this backup?' });
  await dialog.getByRole('button', { name: 'Check and restore' }).click();
  const upload = await held;
  const stopped = page.waitForEvent('requestfailed', (r) => r.url().endsWith('/v1/recorder/restore'));
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  await expect(dialog).toBeHidden();
  // The page gives the request up while it is still held; only then is the held request let go, which must find
  // nothing left to send.
  await stopped;
  await upload.continue().catch(() => undefined);

  expect(await sim.requests('/v1/recorder/restore')).toEqual([]);
  expect(await wholeStaged(sim)).toBe(false);
  await expect(card.getByRole('button', { name: 'Restore from a backup' })).toBeVisible();
  await expect(card).not.toContainText('is ready');
});

test('once the whole backup has reached the recorder, Cancel is disabled and says why', async ({ page, sim, signIn }) => {
  // The recorder takes its time checking the file; this test does not wait for it.
  await sim.script({ path: '/v1/recorder/restore', method: 'POST', delay_ms: 120_000, json: {} });
  await signIn(page);
  await page.goto('/#/settings/backup');
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Restore', exact: true }) });
  await card.getByLabel('Backup file').setInputFiles(ZIP);
  const dialog = page.getByRole('dialog', { name: 'Restore from this backup?' });
  await dialog.getByRole('button', { name: 'Check and restore' }).click();
  await expect(dialog).toContainText(
    'The whole file has reached the recorder and is being checked, so this can no longer be cancelled.',
  );
  await expect(dialog.getByRole('button', { name: 'Cancel' })).toBeDisabled();
  await page.keyboard.press('Escape');
  await expect(dialog).toBeVisible();
});

test('a settings restore the recorder staged after Cancel is discarded', async ({ page, request, sim, signIn }) => {
  const { token } = await sim.login('admin');
  const auth = { headers: { authorization: `Bearer ${token}` } };
  const made = await (await request.post('/v1/system/backup/archives', { ...auth, data: { passphrase: PASSPHRASE } })).json();
  const archive = await (await request.get(`/v1/system/backup/archives/${made.id}`, auth)).body();

  await signIn(page);
  await page.goto('/#/settings/backup');
  // The request that stages the restore is held until after Cancel.
  const held = new Promise<Route>((resolve) => void page.route('**/v1/system/backup/restores', resolve));
  await page.getByLabel('Choose a backup file').setInputFiles({ name: 'moved.tvnbackup', mimeType: '', buffer: archive });
  const stage = await held;
  await page.getByRole('dialog', { name: 'Restore from a backup' }).getByRole('button', { name: 'Cancel' }).click();
  await stage.continue();

  const discards = async () => (await sim.requests()).filter((r) => r.method === 'DELETE' && r.path.includes('/restores/')).length;
  await expect.poll(discards).toBe(1);
  expect((await sim.control<{ pending: unknown }>('POST', '/__sim/backup')).pending).toBeNull();
  expect((await sim.requests()).filter((r) => r.path.endsWith('/parts'))).toEqual([]);
});

test('a backup whose download fails is deleted on the recorder, and the passphrases stay for another try', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/settings/backup');
  // The archive is made, but its download breaks.
  await page.route('**/v1/system/backup/archives/*', (route) =>
    route.request().method() === 'GET' ? route.fulfill({ status: 500, json: { error: 'the archive could not be read' } }) : route.continue(),
  );
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Settings backup', exact: true }) });
  await card.getByRole('button', { name: 'Download backup' }).click();
  const dialog = page.getByRole('dialog', { name: 'Back up settings' });
  await dialog.getByLabel('Passphrase', { exact: true }).fill(PASSPHRASE);
  await dialog.getByLabel('Passphrase again').fill(PASSPHRASE);
  await dialog.getByRole('button', { name: 'Make backup' }).click();
  await expect(dialog.getByRole('alert')).toContainText('The archive could not be read');
  await expect(dialog.getByLabel('Passphrase', { exact: true })).toHaveValue(PASSPHRASE);
  await expect(dialog.getByLabel('Passphrase again')).toHaveValue(PASSPHRASE);
  await expect(dialog).not.toContainText('Use at least 8 characters.');

  const log = await sim.requests();
  const created = log.findIndex((r) => r.method === 'POST' && r.path === '/v1/system/backup/archives');
  const deleted = log.findIndex((r) => r.method === 'DELETE' && r.path.startsWith('/v1/system/backup/archives/'));
  expect(created).toBeGreaterThanOrEqual(0);
  expect(deleted).toBeGreaterThan(created);
  // The card's status is read again after the archive is gone.
  expect(log.slice(deleted).some((r) => r.method === 'GET' && r.path === '/v1/system/backup')).toBe(true);

  // Another try makes one new archive and downloads it.
  await page.unroute('**/v1/system/backup/archives/*');
  const downloading = page.waitForEvent('download');
  await dialog.getByRole('button', { name: 'Make backup' }).click();
  await downloading;
  await expect(dialog).toBeHidden();
  const archives = (await sim.requests()).filter((r) => r.path.startsWith('/v1/system/backup/archives'));
  expect(archives.map((r) => r.method)).toEqual(['POST', 'DELETE', 'POST', 'GET', 'DELETE']);
});
