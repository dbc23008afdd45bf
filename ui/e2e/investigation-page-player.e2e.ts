// The investigation player in Debian's Chromium against the simulator: a
// camera chosen for an empty investigation, a clip marked with the keys and
// added to the folder, and stepping between the folder's items.
import { expect, pressUntilShown, test } from './support/test';
import { footage } from './fixtures/playback-harness';

test('a camera is chosen, a clip marked with I and O is added, and ] past the last item says so', async ({ page, request, sim, signIn }) => {
  const { token } = await signIn(page);
  const auth = { authorization: `Bearer ${token}` };
  const { cameras } = await footage(request);
  const [recordedFrom] = cameras.get('cam-front')!.ranges[0];
  const start = recordedFrom + 60_000;
  const made = await (await request.post('/v1/cases', { headers: auth, data: { title: 'Van at the door' } })).json();
  const window = { window_start: new Date(start).toISOString(), window_end: new Date(start + 120_000).toISOString() };
  expect((await request.patch(`/v1/cases/${made.id}`, { headers: auth, data: window })).ok()).toBe(true);

  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(`/#/investigations/${made.id}`);
  await expect(page.getByText('No cameras in this investigation yet')).toBeVisible();
  await page.getByRole('button', { name: 'Camera', exact: true }).click();
  await page.getByRole('menuitem', { name: 'Front door' }).click();
  await expect(page.getByRole('button', { name: 'Add clip' })).toBeEnabled();

  // Nothing marked yet: the clip is refused with a hint.
  await page.getByRole('button', { name: 'Add clip' }).click();
  await expect(page.getByText('Mark where the clip starts (I) and where it ends (O) first')).toBeVisible();

  await page.locator('.player-tiles').click();
  await pressUntilShown(page, 'i', page.getByText('Start marked. Press O at the end'));
  const clock = page.locator('.player-clock strong');
  const atStart = await clock.textContent();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('o');
  await expect(page.locator('.player-marks')).toContainText(/^Clip /);
  await page.getByRole('button', { name: 'Add clip' }).click();
  await expect(page.getByText('Added the clip to the folder')).toBeVisible();
  await expect(page.locator('.player-marks')).toHaveCount(0);

  const [added] = (await sim.requests(`/v1/cases/${made.id}/items`)).map((r) => r.json as Record<string, string>);
  expect(added.kind).toBe('clip');
  expect(added.camera_id).toBe('cam-front');
  expect(Date.parse(added.to) - Date.parse(added.from)).toBeGreaterThanOrEqual(10_000);
  // The new item is selected with its caption editor open.
  const folder = page.getByRole('region', { name: 'Folder' });
  await expect(folder.getByLabel('Caption for Clip · Front door')).toBeFocused();
  await folder.getByLabel('Caption for Clip · Front door').fill('Van stops');
  await folder.getByLabel('Caption for Clip · Front door').press('Enter');
  await expect(folder.locator('.folder-text')).toHaveText('Van stops');

  await page.locator('.player-tiles').click();
  await page.keyboard.press(']');
  await expect(page.getByText('No later item in the folder')).toBeVisible();
  await expect(clock).not.toHaveText(atStart!);
  await page.keyboard.press('[');
  await expect(clock).toHaveText(atStart!);
});

test('at 1,099 px a snapshot added from the player is shown on the folder tab', async ({ page, request, signIn }) => {
  const { token } = await signIn(page);
  const auth = { authorization: `Bearer ${token}` };
  const { cameras } = await footage(request);
  const [recordedFrom] = cameras.get('cam-front')!.ranges[0];
  const start = recordedFrom + 60_000;
  const made = await (await request.post('/v1/cases', { headers: auth, data: { title: 'Parcel taken' } })).json();
  const window = { window_start: new Date(start).toISOString(), window_end: new Date(start + 120_000).toISOString() };
  expect((await request.patch(`/v1/cases/${made.id}`, { headers: auth, data: window })).ok()).toBe(true);

  await page.setViewportSize({ width: 1099, height: 800 });
  await page.goto(`/#/investigations/${made.id}`);
  const tabs = page.getByRole('tablist');
  await expect(tabs.getByRole('tab', { name: 'Player' })).toHaveAttribute('aria-selected', 'true');
  await page.getByRole('button', { name: 'Camera', exact: true }).click();
  await page.getByRole('menuitem', { name: 'Front door' }).click();
  await page.getByRole('button', { name: 'Add snapshot' }).click();
  await expect(page.getByText('Added the snapshot to the folder')).toBeVisible();
  await expect(tabs.getByRole('tab', { name: /^Folder/ })).toHaveAttribute('aria-selected', 'true');
  await expect(page.getByRole('region', { name: 'Folder' }).getByLabel('Caption for Snapshot · Front door')).toBeFocused();
});
