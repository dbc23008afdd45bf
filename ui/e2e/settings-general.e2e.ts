// The settings' own sections against the simulated recorder: what each save
// sends, and what each section shows of the recorder's answers.
import type { Page } from '@playwright/test';
import type { Sim } from './support/sim';
import { expect, shot, test } from './support/test';

const patches = async (sim: Sim) => (await sim.requests('/v1/system/settings')).filter((r) => r.method === 'PATCH').map((r) => r.json);

async function openSection(page: Page, label: string) {
  await page.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: label, exact: true }).click();
}

test('General saves only what changed, the address cleaned, and refuses a path', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/settings/general');
  const recorder = page.locator('.card', { has: page.getByRole('heading', { name: 'Recorder' }) });
  const address = recorder.getByLabel('Address of this recorder');
  const save = recorder.getByRole('button', { name: 'Save changes' });
  await expect(recorder.getByLabel('Site name')).toHaveValue('Simulated site');
  await expect(save).toBeDisabled();

  await address.fill('https://nvr.example.net:9997/console');
  await expect(recorder).toContainText('Enter only the address and port, with nothing after them.');
  await expect(recorder).toContainText('You have unsaved changes.');
  await expect(save).toBeDisabled();

  await address.fill('  https://nvr.example.net:9997/ ');
  await recorder.getByLabel('Site name').fill('Barn');
  await save.click();
  await expect(page.getByText('Settings saved')).toBeVisible();
  expect(await patches(sim)).toEqual([{ site_name: 'Barn', external_url: 'https://nvr.example.net:9997' }]);
  await expect(save).toBeDisabled();
  await expect(address).toHaveValue('https://nvr.example.net:9997');

  await address.fill('');
  await save.click();
  await expect.poll(async () => (await patches(sim)).at(-1)).toEqual({ external_url: '' });

  await recorder.getByRole('switch', { name: 'Keep talk audio' }).click();
  await expect(page.getByText('Talk audio will be kept')).toBeVisible();
  await recorder.getByRole('switch', { name: 'Keep camera clocks in step' }).click();
  await expect(page.getByText('Camera clocks will be left alone')).toBeVisible();
  expect((await patches(sim)).slice(-2)).toEqual([{ talk_record_audio: 'true' }, { camera_clock_auto_sync: 'false' }]);
  await shot(page, 'settings-general');
});

test('the time zone is saved and the identity read again', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/settings/general');
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Time zone' }) });
  await expect(card).toContainText('In use now: America/Argentina/Buenos Aires');
  const save = card.getByRole('button', { name: 'Save' });
  await expect(save).toBeDisabled();
  await card.getByLabel('Time zone').selectOption('Europe/Paris');
  await save.click();
  await expect(page.getByText('Time zone saved')).toBeVisible();
  expect(await patches(sim)).toEqual([{ timezone: 'Europe/Paris' }]);
  expect((await sim.requests('/v1/recorder/identity')).length).toBe(2);
  await expect(save).toBeDisabled();
});

test('an offline password of 8 characters is set; 7 cannot be', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/recorder-info', { devices: { cloud_linked: true, offline_password_can_set: true } });
  await signIn(page);
  await page.goto('/#/settings/signin');
  await expect(page.getByText('Not set. Sign in as admin with it when the internet is down.')).toBeVisible();
  await page.getByRole('button', { name: 'Set a password' }).click();
  const dialog = page.getByRole('dialog', { name: 'Offline password' });
  const save = dialog.getByRole('button', { name: 'Save password' });
  await dialog.getByLabel('Password', { exact: true }).fill('1234567');
  await dialog.getByLabel('Confirm password').fill('1234567');
  await expect(dialog).toContainText('Use at least 8 characters.');
  await expect(save).toBeDisabled();
  await dialog.getByLabel('Password', { exact: true }).fill('zzzzzzzz');
  await expect(dialog).toContainText('The passwords do not match.');
  await dialog.getByLabel('Confirm password').fill('zzzzzzzz');
  await save.click();
  await expect(page.getByText('Offline password saved')).toBeVisible();
  await expect(dialog).toHaveCount(0);
  await expect(page.getByText('Set. Sign in as admin')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Change' })).toBeVisible();
  const sent = await sim.requests('/v1/auth/offline-password');
  expect(sent.map((r) => r.json)).toEqual([{ password: 'zzzzzzzz' }]);
  // The password stays in the dialog's state only.
  expect(await page.evaluate(() => JSON.stringify({ ...localStorage, ...sessionStorage }) + location.href)).not.toContain('zzzzzzzz');
});

test('network, updates and about show the recorder’s answers', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/recorder-info', {
    updates: {
      install: 'docker',
      current: '1.35.0',
      latest: '1.36.0',
      available: true,
      notes_url: 'javascript:alert(1)',
      command: 'docker compose pull && docker compose up -d',
    },
  });
  await signIn(page);
  await page.goto('/#/settings/network');
  const table = page.locator('.settings-table');
  await expect(table.locator('tbody tr')).toHaveCount(2);
  await expect(table.locator('tbody tr').first().locator('td')).toHaveText(['eth0', 'Up', '192.0.2.10/24, fe80::1/64', '02:00:00:00:00:01']);
  await expect(table.locator('tbody tr').last().locator('td')).toHaveText(['wlan0', 'Down', '—', '—']);

  await openSection(page, 'Updates');
  await expect(page.getByText('Version 1.36.0 is available.')).toBeVisible();
  // A notes address that is not a web address is no link.
  await expect(page.getByRole('link', { name: 'What is new' })).toHaveCount(0);
  await expect(page.getByText('Run this where the recorder’s container runs:')).toBeVisible();
  await expect(page.locator('.settings-command')).toHaveText('docker compose pull && docker compose up -d');
  expect(await page.evaluate(() => sessionStorage.getItem('torvena.settings.section'))).toBe('updates');

  await openSection(page, 'About');
  const about = page.locator('.card', { has: page.getByRole('heading', { name: 'About this recorder' }) });
  await expect(about).toContainText('sim-recorder');
  await expect(about).toContainText('SHA256:sim-fingerprint');
  await shot(page, 'settings-about');

  await sim.control('POST', '/__sim/recorder-info', { network: { hostname: 'x', interfaces: [{ name: 'lo', is_up: true, is_loopback: true, addresses: [], hardware_addr: '' }] } });
  await openSection(page, 'Network');
  await expect(page.getByText('No network interfaces reported')).toBeVisible();
});

test('a stored section this user may not see opens General', async ({ page, signIn }) => {
  await signIn(page, 'limited');
  await page.addInitScript(() => sessionStorage.setItem('torvena.settings.section', 'updates'));
  await page.goto('/#/settings');
  const nav = page.getByRole('navigation', { name: 'Settings sections' });
  await expect(nav.getByRole('button', { name: 'General' })).toHaveAttribute('aria-current', 'true');
  await expect(nav.getByRole('button', { name: 'Updates' })).toHaveCount(0);
});
