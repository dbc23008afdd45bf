// Adding cameras in Debian's Chromium against the recorder simulator: from
// the network scan, and by address where storing the sign-in fails once and
// the retry creates no second camera; "Camera added" waits for the list.
import { expect, test } from './support/test';

test('a found device is added from the scan card', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/devices');
  await page.getByRole('button', { name: 'Discover', exact: true }).click();
  const card = page.locator('.card', { has: page.getByRole('heading', { name: 'Network scan' }) });
  await expect(card).toContainText('2 new devices · 1 already added');
  await card.locator('li', { hasText: 'Simulated IPC-HFW 2431' }).getByRole('button', { name: 'Add' }).click();

  const dialog = page.getByRole('dialog', { name: 'Add camera' });
  await expect(dialog.getByLabel('Name', { exact: true })).toHaveValue('ipc_hfw_2431');
  await dialog.getByLabel('Username').fill(' admin ');
  await dialog.getByLabel('Password').fill('s3cret');
  await dialog.getByRole('button', { name: 'Add camera' }).click();

  await expect(dialog).toBeHidden();
  await expect(card).toContainText('1 new device · 1 already added');
  await expect(page.getByRole('row', { name: /ipc_hfw_2431/ })).toBeVisible();
  const [adopt] = await sim.requests('/v1/discovery/adopt');
  expect(adopt.json).toEqual({
    endpoint_reference: 'urn:uuid:5f1c7a40-0001-4000-8000-000000000001',
    name: 'ipc_hfw_2431',
    rtsp_username: 'admin',
    rtsp_password: 's3cret',
  });
});

test('a failed sign-in is stored again without creating the camera twice', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/devices');
  await page.getByRole('button', { name: 'Add camera' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add camera' });

  await dialog.getByLabel('Name', { exact: true }).fill('Gate');
  await dialog.getByLabel('RTSP URL').fill('rtsp://admin:pw@192.0.2.40/live');
  await dialog.getByRole('button', { name: 'Add camera' }).click();
  await expect(dialog).toContainText('Use only lowercase letters, digits, dashes and underscores.');
  await expect(dialog).toContainText('Leave the username and password out of the address and enter them below.');

  await sim.script({ path: '/v1/cameras/cam-100/credentials', method: 'PUT', status: 500, json: { error: 'could not store' }, times: 1 });
  await dialog.getByLabel('Name', { exact: true }).fill('gate');
  await dialog.getByLabel('RTSP URL').fill('RTSP://192.0.2.40/live');
  await dialog.getByLabel('Username').fill('admin');
  await dialog.getByLabel('Password').fill('pw');
  await dialog.getByRole('button', { name: 'Add camera' }).click();
  await expect(dialog).toContainText('The camera was added, but its credentials were not saved. Correct them and try again.');
  await expect(dialog.getByLabel('Name', { exact: true })).toBeDisabled();
  await expect(dialog.getByRole('group', { name: 'How to add the camera' })).toHaveCount(0);

  await dialog.getByRole('button', { name: 'Save credentials' }).click();
  await expect(dialog).toBeHidden();
  await expect(page.getByText('Camera added')).toBeVisible();
  const creates = (await sim.requests('/v1/cameras')).filter((r) => r.method === 'POST');
  expect(creates.map((r) => r.json)).toEqual([{ name: 'gate', source_type: 'rtsp', source_url: 'RTSP://192.0.2.40/live' }]);
  const sign = await sim.requests('/v1/cameras/cam-100/credentials');
  expect(sign.map((r) => r.json)).toEqual([
    { rtsp_username: 'admin', rtsp_password: 'pw' },
    { rtsp_username: 'admin', rtsp_password: 'pw' },
  ]);
});

test('"Camera added" comes once the list shows the new camera', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/devices');
  await expect(page.getByRole('row', { name: /^Front door/ })).toBeVisible();
  // After the camera is made, reads of the list wait until the test lets them go.
  const asked: string[] = [];
  let release = () => {};
  const gate = new Promise<void>((resolve) => (release = resolve));
  await page.route(/\/v1\/cameras(\?|$)/, async (route) => {
    const method = route.request().method();
    asked.push(method);
    if (method === 'GET' && asked.includes('POST')) await gate;
    await route.continue().catch(() => undefined);
  });
  await page.getByRole('button', { name: 'Add camera' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add camera' });
  await dialog.getByLabel('Name', { exact: true }).fill('gate');
  await dialog.getByLabel('RTSP URL').fill('rtsp://192.0.2.40/live');
  await dialog.getByRole('button', { name: 'Add camera' }).click();

  // The background read after creating and the read after adding are both held.
  await expect.poll(() => asked.slice(asked.indexOf('POST')).filter((m) => m === 'GET').length).toBeGreaterThanOrEqual(2);
  await expect(page.getByText('Camera added')).toHaveCount(0);
  await expect(dialog).toBeVisible();

  release();
  await expect(page.getByText('Camera added')).toBeVisible();
  expect(await page.getByRole('row', { name: /^gate, / }).count()).toBe(1);
  await expect(dialog).toBeHidden();
  expect((await sim.requests('/v1/cameras')).filter((r) => r.method === 'POST')).toHaveLength(1);
});
