// The alerts drawer in Debian's Chromium against the recorder simulator:
// opened by its key from any screen, a recorder alert read and cleared, and
// a camera alert opened in playback, each seen at the simulator.
import { expect, pressUntilShown, shot, test } from './support/test';

test('the drawer opens with S, marks a recorder alert read, clears it and opens a camera alert', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/live');
  await expect(page.locator('.topbar-title')).toHaveText('Live');
  const drawer = page.getByRole('dialog', { name: 'Alerts' });
  await pressUntilShown(page, 's', drawer);
  await expect(drawer.getByRole('tab', { name: /Unread/ })).toHaveAttribute('aria-selected', 'true');
  await expect(drawer.getByRole('heading', { name: 'Recorder' })).toBeVisible();
  await shot(page, 'alerts-drawer');

  const stopped = drawer.locator('.alert-row', { hasText: 'Recording stopped' });
  await expect(stopped.getByText('1 camera: backyard')).toBeVisible();
  await stopped.getByRole('button', { name: 'Mark read' }).click();
  await expect(stopped.getByRole('img', { name: 'Unread' })).toHaveCount(0);
  await expect.poll(async () => (await sim.requests('/v1/system/alerts/ra-recording/acknowledge')).length).toBe(1);

  await drawer.getByRole('tab', { name: 'All' }).click();
  await drawer.getByRole('button', { name: 'Actions for Recording stopped' }).click();
  await page.getByRole('menuitem', { name: 'Clear this alert' }).click();
  const confirm = page.getByRole('dialog', { name: 'Clear this alert?' });
  await confirm.getByRole('button', { name: 'Clear alert' }).click();
  await expect(page.getByText('Alert cleared')).toBeVisible();
  await expect(confirm).toHaveCount(0);
  const cleared = await sim.requests('/v1/system/alerts/ra-recording/clear');
  expect(cleared.map((r) => r.method)).toEqual(['POST']);
  // Cleared, it is resolved and read: the drawer keeps only alerts that are open or unread.
  await expect(drawer.locator('.alert-row', { hasText: 'Recording stopped' })).toHaveCount(0);

  const offline = drawer.locator('.alert-row', { hasText: 'Camera went offline' });
  await offline.getByRole('button', { name: 'Open in playback' }).click();
  await expect(drawer).toHaveCount(0);
  await expect(page).toHaveURL(/#\/playback$/);
  await expect.poll(async () => (await sim.requests('/v1/events/ev-1/acknowledge')).length).toBe(1);

  await pressUntilShown(page, 'S', drawer);
  await page.keyboard.press('S');
  await expect(drawer).toHaveCount(0);
});

test('the alerts screen filters camera alerts and leaves recorder alerts out for a chip, counts unchanged', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/alerts');
  const screen = page.getByRole('region', { name: 'Alerts' });
  const unreadTab = screen.getByRole('tab', { name: /Unread/ });
  await expect(unreadTab).toContainText('2');
  await expect(screen.getByRole('heading', { name: 'Recorder' })).toBeVisible();
  await screen.getByRole('button', { name: 'People' }).click();
  await expect(screen.getByRole('heading', { name: 'Recorder' })).toHaveCount(0);
  await expect(screen.getByText('No alerts match')).toBeVisible();
  await expect(unreadTab).toContainText('2');

  await screen.getByRole('button', { name: 'Mark all read' }).click();
  await expect(page.getByText('All alerts marked read')).toBeVisible();
  await expect(screen.getByText('Nothing unread.')).toBeVisible();
  await expect(screen.getByRole('button', { name: 'Mark all read' })).toBeDisabled();
  expect((await sim.requests('/v1/events/acknowledge-all')).length).toBe(1);
  expect((await sim.requests('/v1/system/alerts/acknowledge-all')).length).toBe(1);
});
