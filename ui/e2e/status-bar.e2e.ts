// The recorder's state at a glance: the top bar's camera summary and the
// status bar on the desktop, the compact indicator on the phone, followed
// through cameras going down and coming back.
import { expect, installClock, shot, test } from './support/test';

const CAMERAS_MS = 10_000;

test('the camera summary and the status bar follow the cameras and the recorder', async ({ page, sim, signIn }) => {
  await signIn(page);
  await installClock(page);
  await page.goto('/#/live');
  const pill = page.locator('.status-pill');
  // The fixtures: one camera reconnecting and one failed out of six.
  await expect(pill).toHaveText('2 of 6 cameras need attention');
  await expect(pill.locator('.dot')).toHaveClass(/warn/);
  const bar = page.locator('.status-bar');
  await expect(bar).toContainText('Recorder degraded');
  await expect(bar).toContainText('CPU 23%');
  await expect(bar).toContainText('Memory 41%');
  await expect(bar).toContainText('Network in 10');
  await expect(bar).toContainText('Version 1.35.0');
  await expect(bar.getByRole('button', { name: /^Storage .* of .* \(\d+%\)$/ })).toBeVisible();
  await shot(page, 'status-bar');

  await sim.control('POST', '/__sim/camera-state', { rtsp_state: 'connected' });
  await page.clock.runFor(CAMERAS_MS);
  await expect(pill).toHaveText('6 cameras online');
  await expect(pill.locator('.dot')).toHaveClass(/ok/);

  await sim.control('POST', '/__sim/camera-state', { rtsp_state: 'failed' });
  await page.clock.runFor(CAMERAS_MS);
  await expect(pill).toHaveText('6 of 6 cameras need attention');
  await expect(pill.locator('.dot')).toHaveClass(/danger/);

  // A failed health poll keeps the last known answer on the status bar.
  await sim.script({ path: '/v1/health', status: 503, json: { error: 'busy' } });
  await page.clock.runFor(CAMERAS_MS);
  await expect(bar).toContainText('Recorder degraded');

  await pill.click();
  await expect(page).toHaveURL(/#\/devices$/);
  await bar.getByRole('button', { name: 'Recorder degraded' }).click();
  await expect(page).toHaveURL(/#\/health$/);
});

test('the phone indicator shows the recorder in trouble, else the cameras', async ({ page, sim, signIn }) => {
  await page.setViewportSize({ width: 700, height: 800 });
  await signIn(page);
  await installClock(page);
  await page.goto('/#/live');
  const indicator = page.locator('.status-indicator');
  await expect(indicator).toHaveText('2 need attention');

  // Every camera online while the recorder is degraded: the recorder's word, to Health.
  await sim.control('POST', '/__sim/camera-state', { rtsp_state: 'connected' });
  await page.clock.runFor(CAMERAS_MS);
  await expect(indicator).toHaveText('Recorder degraded');
  await shot(page, 'phone-indicator');

  await sim.script({ path: '/v1/health', status: 503, json: { error: 'busy' } });
  await page.clock.runFor(CAMERAS_MS);
  await expect(indicator).toHaveText('Not responding');
  await indicator.click();
  await expect(page).toHaveURL(/#\/health$/);
  await expect(page.locator('.status-bar')).toHaveCount(0);
});
