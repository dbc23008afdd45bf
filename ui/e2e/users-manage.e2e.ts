// The users screen in Debian's Chromium against the recorder simulator:
// adding a user limited to some cameras, one's own row, and the audit log.
import { expect, test } from './support/test';

test('an administrator adds a user limited to some cameras', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/users');
  await expect(page.getByText('2 users')).toBeVisible();
  const limitedRow = page.getByRole('row', { name: /Front desk/ });
  await expect(limitedRow).toContainText('2 of 6 cameras');

  // One's own account can only have its password reset.
  await page.getByRole('button', { name: 'Actions for Administrator' }).click();
  await expect(page.getByRole('menu')).toContainText('Your account');
  for (const item of ['Change role', 'Limit cameras', 'Disable', 'Delete'])
    await expect(page.getByRole('menuitem', { name: item })).toBeDisabled();
  await expect(page.getByRole('menuitem', { name: 'Reset password' })).toBeEnabled();
  await page.keyboard.press('Escape');

  await page.getByRole('button', { name: 'Add user' }).first().click();
  const dialog = page.getByRole('dialog', { name: 'Add user' });
  await dialog.getByLabel('Username').fill('ADMIN');
  await dialog.getByLabel('Password', { exact: true }).fill('x'.repeat(11));
  await dialog.getByRole('button', { name: 'Add user' }).click();
  await expect(dialog.getByText('This username is already in use.')).toBeVisible();
  await expect(dialog.getByText('1 more character needed.')).toBeVisible();

  await dialog.getByLabel('Username').fill(' guard ');
  await dialog.getByLabel('Display name').fill('Night guard');
  await dialog.getByLabel('Password', { exact: true }).fill('            ');
  await dialog.getByRole('button', { name: 'Only some' }).click();
  await expect(dialog.getByText('This person will see no cameras.')).toBeVisible();
  await dialog.getByLabel('Front door').check();
  await dialog.getByLabel('backyard').check();
  await expect(dialog.getByText('2 of 6 cameras')).toBeVisible();
  await dialog.getByRole('button', { name: 'Add user' }).click();

  await expect(page.getByText('User added')).toBeVisible();
  await expect(dialog).toBeHidden();
  const [sent] = (await sim.requests('/v1/users')).filter((r) => r.method === 'POST');
  expect(JSON.parse(sent.body)).toEqual({
    username: 'guard',
    password: '            ',
    role: 'viewer',
    display_name: 'Night guard',
    camera_scope: 'listed',
    // In the console's camera order, whatever order they were ticked in.
    camera_ids: ['cam-yard', 'cam-front'],
  });
  await expect(page.getByRole('row', { name: /Night guard/ })).toContainText('2 of 6 cameras');
  await expect(page.getByText('3 users')).toBeVisible();
});

test('the audit log names actors, filters failures and says how far it looked', async ({ page, sim, signIn }) => {
  const stranger = '0f8fad5b-d9cb-469f-a165-70867728950e';
  const items = Array.from({ length: 100 }, (_, i) => ({
    id: `a-${i}`,
    occurred_at: '2026-03-01T10:00:00Z',
    actor_kind: i === 0 ? 'system' : 'user',
    actor_id: i === 1 ? stranger : 'u-admin',
    action: i === 1 ? 'camera.update' : 'auth.login',
    resource_kind: 'camera',
    resource_id: 'cam-front',
    outcome: 'success',
  }));
  await sim.control('POST', '/__sim/audit-log', { items });
  await signIn(page);
  await page.goto('/#/users');
  await page.getByRole('tab', { name: 'Audit log' }).click();
  await expect(page.getByText('Showing the 100 most recent entries.')).toBeVisible();
  await expect(page.getByRole('row', { name: /camera\.update/ })).toContainText('0f8fad5b…');
  await expect(page.getByRole('row').nth(1)).toContainText('System');

  await page.getByRole('button', { name: 'Failures' }).click();
  await expect(page.getByText('Nothing in the 100 most recent entries matches.')).toBeVisible();
  await page.getByRole('button', { name: 'Clear filters' }).click();
  await page.getByLabel('Filter by actor or action').fill('CAMERA.');
  await expect(page.getByRole('row')).toHaveCount(2);
});

test('a user limited to some cameras has no audit log tab', async ({ page, signIn }) => {
  await signIn(page, 'limited');
  await page.goto('/#/users');
  await expect(page.getByRole('tab', { name: 'Roles' })).toBeVisible();
  await expect(page.getByRole('tab', { name: 'Audit log' })).toHaveCount(0);
});
