// The street map against the simulator: tiles from the configured server
// (answered by the simulator, sent without a referrer), a camera dragged
// onto the map and kept in the user's preferences, the user's location set
// by the test, and the manager's content policy that keeps tiles out.
import { routeTiles, storedPrefs, storePrefs } from './support/map';
import { expect, shot, test } from './support/test';

const decimals = (x: number) => (String(x).split('.')[1] ?? '').length;

test('a camera dragged onto the street map is stored and opens its card from the pin', async ({ page, sim, signIn }) => {
  const tiles = await routeTiles(page, sim);
  const { token } = await signIn(page);
  await page.goto('/#/map');
  await expect(page.getByText('0 of 6 cameras placed')).toBeVisible();
  await expect(page.getByText('No cameras are placed on this map yet.')).toBeVisible();
  await page.locator('.map-bar').getByRole('button', { name: 'Edit placement' }).click();
  const panel = page.getByRole('complementary', { name: 'Place cameras' });
  await expect(panel).toContainText('Drag a camera onto the map, or choose one and then click where it belongs.');

  await panel.getByTitle('Place Front door').dragTo(page.getByTestId('street-map'), { targetPosition: { x: 300, y: 200 } });
  await expect(page.getByText('1 of 6 cameras placed')).toBeVisible();
  await expect.poll(async () => (await storedPrefs(page, sim, token)).map_geo).toMatchObject({ places: { 'cam-front': expect.any(Array) } });
  const [lat, lng] = ((await storedPrefs(page, sim, token)).map_geo as { places: Record<string, [number, number]> }).places['cam-front'];
  expect(Math.abs(lat)).toBeLessThanOrEqual(90);
  expect(Math.abs(lng)).toBeLessThanOrEqual(180);
  expect(Math.max(decimals(lat), decimals(lng))).toBeLessThanOrEqual(6);

  await page.getByRole('button', { name: 'Finish editing' }).click();
  await page.getByRole('button', { name: 'Front door, Online' }).click();
  const card = page.getByRole('dialog', { name: 'Front door' });
  await expect(card.getByRole('button', { name: 'View live' })).toBeVisible();
  await shot(page, 'map-street-card');

  // The tiles reveal where the site is: they never carry the console's address.
  expect(tiles.length).toBeGreaterThan(0);
  expect(tiles.filter((headers) => 'referer' in headers)).toEqual([]);

  await card.getByRole('button', { name: 'View live' }).click();
  await expect(page).toHaveURL(/#\/live$/);
});

test('the location the browser gives centres the map and can become the home view', async ({ page, context, sim, signIn }) => {
  await routeTiles(page, sim);
  await context.grantPermissions(['geolocation']);
  await context.setGeolocation({ latitude: 48.137154, longitude: 11.576124 });
  const { token } = await signIn(page);
  await page.goto('/#/map');
  await expect(page.getByRole('button', { name: 'No home view saved yet' })).toBeDisabled();
  await page.getByRole('button', { name: 'Use my location' }).click();
  await page.getByRole('button', { name: 'Set as home' }).click();
  await expect(page.getByText('Home view saved')).toBeVisible();
  await expect.poll(async () => (await storedPrefs(page, sim, token)).map_geo).toEqual({
    home: { lat: 48.137154, lng: 11.576124, zoom: 17 },
    places: {},
  });
  await expect(page.getByRole('button', { name: 'Go to home view' })).toBeEnabled();
});

test('under a content policy that refuses outside pictures the screen says the street map cannot load', async ({ page, sim, signIn }) => {
  const tiles = await routeTiles(page, sim);
  // The manager's window allows pictures only from the console itself.
  await page.route(`${sim.baseURL}/`, async (route) => {
    const answer = await route.fetch();
    await route.fulfill({ response: answer, headers: { ...answer.headers(), 'content-security-policy': "img-src 'self' data: blob:" } });
  });
  await signIn(page);
  await page.goto('/#/map');
  await expect(page.getByText("The street map can't be shown in this window")).toBeVisible();
  expect(tiles).toEqual([]);
});

test('a phone shows the pins and their cards but no placement controls', async ({ page, sim, signIn }) => {
  await routeTiles(page, sim);
  await page.setViewportSize({ width: 390, height: 760 });
  const { token } = await signIn(page);
  await storePrefs(page, sim, token, { map_geo: { home: { lat: 52.52, lng: 13.405, zoom: 15 }, places: { 'cam-garage': [52.52, 13.405] } } });
  await page.goto('/#/map');
  await page.getByRole('button', { name: 'Garage, Online' }).click();
  await expect(page.getByRole('dialog', { name: 'Garage' }).getByRole('button', { name: 'Playback' })).toBeVisible();
  await expect(page.getByRole('button', { name: /Edit placement|Add floor plan|Set as home/ })).toHaveCount(0);
});
