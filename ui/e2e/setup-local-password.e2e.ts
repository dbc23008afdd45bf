// A new recorder set up with a local password, taken through the four-step
// onboarding (system check, first camera) to the signed-in console.
import { expect, shot, test } from './support/test';

test('a local password sets the recorder up, onboarding adds a camera, and the console opens', async ({ page, sim }) => {
  await sim.setup({ setup_required: true });
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'Set up this recorder' })).toBeVisible();
  await expect(page.getByLabel('Pairing code', { exact: true })).toHaveText('SIM-1001');
  await shot(page, 'setup-pairing');

  await page.getByRole('button', { name: 'Use a local password instead' }).click();
  await expect(page.getByRole('heading', { name: 'Choose a password' })).toBeVisible();
  const submit = page.getByRole('button', { name: 'Set password and continue' });
  await page.getByLabel('Password', { exact: true }).fill('abcdefg');
  await expect(page.getByText('Use at least 8 characters.')).toBeVisible();
  await page.getByLabel('Password', { exact: true }).fill('correct horse');
  await page.getByLabel('Confirm password').fill('correct hors');
  await expect(page.getByText('The passwords do not match.')).toBeVisible();
  await expect(submit).toBeDisabled();
  await page.getByLabel('Confirm password').fill('correct horse');
  await submit.click();

  // Onboarding: the introduction, then the system check.
  await expect(page.getByText('Step 1 of 4')).toBeVisible();
  await page.getByRole('button', { name: 'Next' }).click();
  await expect(page.getByRole('heading', { name: 'System check' })).toBeVisible();
  const rows = page.locator('.check-row');
  await expect(rows.filter({ hasText: 'Recorder service' })).toContainText('Running with problems');
  await expect(rows.filter({ hasText: 'Storage volume' })).toContainText('2 volumes');
  await expect(rows.filter({ hasText: 'Free space' })).toContainText(' of ');
  await shot(page, 'onboarding-check');
  await page.getByRole('button', { name: 'Next' }).click();

  // The first camera: the device already a camera is not offered.
  await expect(page.getByRole('heading', { name: 'Add your first camera' })).toBeVisible();
  const devices = page.locator('.device-row');
  await expect(devices).toHaveCount(2);
  await expect(devices.first()).toContainText('Simulated IPC-HFW 2431');
  await expect(devices.first()).toContainText('192.0.2.21');
  await devices.first().getByRole('button', { name: 'Add' }).click();
  const name = page.getByLabel('Name', { exact: true });
  await expect(name).toHaveValue('ipc_hfw_2431');
  await name.fill('Porch Cam');
  await page.getByRole('button', { name: 'Add camera' }).click();
  await expect(page.getByText('Use only lowercase letters, digits, dashes and underscores.')).toBeVisible();
  expect(await sim.requests('/v1/discovery/adopt')).toHaveLength(0);
  await name.fill('porch');
  await page.getByLabel('Username', { exact: true }).fill(' viewer ');
  await page.getByLabel('Password', { exact: true }).fill(' pw ');
  await page.getByRole('button', { name: 'Add camera' }).click();
  await expect(page.getByText('Added porch. Add another, or continue.')).toBeVisible();
  await expect(devices).toHaveCount(1);
  const [adopt] = await sim.requests('/v1/discovery/adopt');
  expect(adopt.json).toEqual({
    endpoint_reference: 'urn:uuid:5f1c7a40-0001-4000-8000-000000000001',
    name: 'porch',
    rtsp_username: 'viewer',
    rtsp_password: ' pw ',
  });
  await shot(page, 'onboarding-camera');
  await page.getByRole('button', { name: 'Next' }).click();

  await expect(page.getByRole('heading', { name: "You're set up" })).toBeVisible();
  // The six of the fixtures and the one just added.
  await expect(page.getByText('7 cameras are connected.', { exact: false })).toBeVisible();
  // A recorder with a local password is not linked to an account: no offline-password hint.
  await expect(page.getByText('Sign in when the internet is down')).toHaveCount(0);
  await page.getByRole('button', { name: 'Open console' }).click();
  await expect(page.locator('.topbar-user')).toHaveText('admin');
  await expect(page.locator('.status-bar')).toBeVisible();

  const [setUp] = await sim.requests('/v1/setup/local-password');
  expect(setUp.json).toEqual({ password: 'correct horse' });
});
