// The Live screen: rearranging the grid, tours on the page clock, monitor
// windows driven over the broadcast channel, and the phone's camera cards.
import { expect, installClock, pausePageClock, test } from './support/test.js';
import { live, makeLiveMedia, startWithLayout } from './live-helpers.js';

test.beforeAll(() => makeLiveMedia());

const tileNames = (page: import('@playwright/test').Page) => page.locator('.live-tile .tile-name').allTextContents();
const storedLayout = (page: import('@playwright/test').Page) => page.evaluate(() => JSON.parse(localStorage.getItem('torvena.live.layout') ?? 'null'));

test('a first visit shows the first cameras; dragging a tile rearranges and stores the layout', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/live');
  // The first four of the six cameras, by name.
  await expect(page.getByText('4 of 6 cameras shown')).toBeVisible();
  expect(await tileNames(page)).toEqual(['backyard', 'Driveway', 'Front door', 'Garage']);
  await expect(page.locator('.live-tile').first().getByText('Camera offline')).toBeVisible();

  await page.locator('.live-tile').nth(0).locator('.tile-chip').dragTo(page.locator('.live-tile').nth(2));
  await expect.poll(() => tileNames(page)).toEqual(['Driveway', 'Front door', 'backyard', 'Garage']);
  expect(await storedLayout(page)).toEqual(['cam-drive', 'cam-front', 'cam-yard', 'cam-garage']);

  await page.getByRole('button', { name: 'Remove Garage from the layout' }).click();
  await expect(page.getByText('3 of 6 cameras shown')).toBeVisible();
  // A camera from the list dropped on a tile goes before it.
  await page.getByTitle('Garage · Online').dragTo(page.locator('.live-tile').nth(0));
  await expect.poll(() => tileNames(page)).toEqual(['Garage', 'Driveway', 'Front door', 'backyard']);
});

test('a tour steps through its views on the clock and locks the layout while it runs', async ({ page, sim, signIn, request }) => {
  const { token } = await sim.login('admin');
  // Views of the offline camera only: no video plays while the page clock runs.
  const prefs = {
    saved_views: [
      { id: 'v-one', name: 'Yard', cameras: ['cam-yard'] },
      { id: 'v-two', name: 'Yard again', cameras: ['cam-yard'] },
    ],
    camera_tours: [{ id: 't-1', name: 'Rounds', dwell_s: 10, mode: 'views', views: ['v-one', 'v-two'] }],
  };
  const put = await request.put(`${sim.baseURL}/v1/me/prefs`, { data: prefs, headers: { authorization: `Bearer ${token}` }, ignoreHTTPSErrors: true });
  expect(put.ok()).toBe(true);
  await installClock(page);
  await signIn(page);
  await startWithLayout(page, ['cam-yard']);
  await page.goto('/#/live');
  await expect(page.getByText('1 of 6 cameras shown')).toBeVisible();
  // From here time moves only when the test moves it, however busy the machine.
  await pausePageClock(page, 100);
  await page.getByRole('button', { name: 'Tours' }).click();
  await page.getByRole('menuitem', { name: 'Rounds' }).click();
  const bar = page.locator('.live-bar-title');
  await expect(bar).toContainText('Rounds · Yard · 1 of 2 · next in 10s');
  await expect(page.getByRole('button', { name: 'Show all cameras' })).toBeDisabled();
  await expect(page.getByRole('button', { name: 'Clear the layout' })).toBeDisabled();
  await expect(page.locator('.tile-chip.handle')).toHaveCount(0);

  await page.clock.runFor(4_200);
  await expect(bar).toContainText('next in 6s');
  await page.clock.runFor(6_000);
  await expect(bar).toContainText('Rounds · Yard again · 2 of 2');
  await page.clock.runFor(10_000);
  await expect(bar).toContainText('Rounds · Yard · 1 of 2');
  await page.getByRole('button', { name: 'Stop tour' }).click();
  await expect(page.getByText('1 of 6 cameras shown')).toBeVisible();
});

test('a monitor window opens with what is shown, is sent a view, and says goodbye when closed', async ({ page, sim, signIn, context }) => {
  await signIn(page);
  await startWithLayout(page, ['cam-yard']);
  await page.goto('/#/live');
  await expect(page.getByText('1 of 6 cameras shown')).toBeVisible();

  await page.getByRole('button', { name: 'Monitors' }).click();
  await expect(page.getByText('Show this on another screen')).toBeVisible();
  const opened = context.waitForEvent('page');
  await page.getByRole('menuitem', { name: 'Open a monitor window' }).click();
  const monitor = await opened;
  await monitor.waitForLoadState();
  expect(new URL(monitor.url()).hash).toBe('#/wall?m=1&c=cam-yard');
  await expect(monitor.locator('.live-tile .tile-name')).toHaveText(['backyard']);
  await expect(monitor).toHaveTitle(/^Monitor 1/);

  // Save the new layout as a view, and send it.
  await page.getByRole('button', { name: 'Show all cameras' }).click();
  await page.getByRole('button', { name: 'Views' }).click();
  await page.getByRole('menuitem', { name: 'Save current as view…' }).click();
  await page.getByLabel('Name').fill('Everything');
  await page.getByRole('button', { name: 'Save view' }).click();
  await expect(page.getByText('View saved')).toBeVisible();

  await page.getByRole('button', { name: 'Monitors' }).click();
  await expect(page.getByText('1 monitor window open')).toBeVisible();
  await page.getByRole('menuitem', { name: 'Send to monitor 1' }).click();
  await expect(page.getByText('Sent to monitor 1')).toBeVisible();
  await expect(monitor.locator('.live-tile')).toHaveCount(6);
  await expect(monitor).toHaveTitle('Monitor 1 · Everything · Simulated site');
  expect(new URL(monitor.url()).hash).toBe('#/wall?m=1&c=cam-yard%2Ccam-drive%2Ccam-front%2Ccam-garage%2Ccam-heavy%2Ccam-vp9&t=Everything');

  await monitor.close();
  await page.getByRole('button', { name: 'Monitors' }).click();
  await expect(page.getByText('Show this on another screen')).toBeVisible();
});

test.describe('on a phone', () => {
  test.use({ viewport: { width: 390, height: 700 } });

  test('the camera cards start their pictures only near the screen', async ({ page, sim, signIn }) => {
    // Sixteen cameras: the six of the fixtures and ten more.
    await live(sim, { cameras: 10 });
    await signIn(page);
    await page.goto('/#/live');
    const cards = page.locator('.phone-card');
    await expect(cards).toHaveCount(16);
    const withPicture = () => page.locator('.phone-card video').count();
    await expect.poll(withPicture).toBeGreaterThan(0);
    expect(await withPicture()).toBeLessThan(8);
    await expect(cards.last().locator('video')).toHaveCount(0);
    await cards.last().scrollIntoViewIfNeeded();
    await expect(cards.last().locator('video')).toHaveCount(1);
    await expect(cards.first().locator('video')).toHaveCount(0);
    await cards.last().click();
    await expect(page.getByRole('button', { name: 'All cameras' })).toBeVisible();
  });
});
