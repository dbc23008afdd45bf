// The health screen against the simulator: the live log, the diagnostics
// bundle, what a limited user's screen asks for, and the load chart's hover
// beside a hole in the history.
import { expect, installClock, shot, test } from './support/test';

const LOG_POLL_MS = 2_000;

test('lines written at the recorder appear in the log, and a refusal stops the reading', async ({ page, sim, signIn }) => {
  await signIn(page);
  await installClock(page);
  await page.goto('/#/health');
  const log = page.getByRole('log', { name: 'Log lines' });
  await expect(log).toContainText('recorder started');
  await expect(log).not.toContainText('stream negotiated'); // debug lines are below the default level

  await sim.control('POST', '/__sim/logs', { lines: [{ level: 'error', text: 'disk write failed on /srv/a' }] });
  await page.clock.runFor(LOG_POLL_MS);
  await expect(log.locator('.log-line.error')).toContainText('disk write failed on /srv/a');
  await expect(page.getByText('From the recorder, live.')).toBeVisible();
  await shot(page, 'health-log', true);

  await sim.script({ path: '/v1/recorder/logs', status: 403, json: { error: 'forbidden' } });
  await page.clock.runFor(LOG_POLL_MS);
  await expect(page.getByText("Your account cannot read the recorder's log. An administrator can.")).toBeVisible();
  await expect(log).toContainText('disk write failed'); // a failure keeps what was shown
  const asked = (await sim.requests('/v1/recorder/logs')).length;
  await page.clock.runFor(5 * LOG_POLL_MS);
  expect((await sim.requests('/v1/recorder/logs')).length).toBe(asked);
});

test('the diagnostics bundle downloads under a name stamped in local time', async ({ page, signIn }) => {
  await signIn(page);
  await installClock(page);
  await page.goto('/#/health');
  const started = Date.now();
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Download diagnostics bundle' }).click(),
  ]);
  // The page's clock runs on from the test's start, so the minute may have turned meanwhile.
  const berlin = (ms: number) => {
    const parts = Object.fromEntries(
      new Intl.DateTimeFormat('en-GB', { timeZone: 'Europe/Berlin', year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', hourCycle: 'h23' })
        .formatToParts(ms)
        .map((p) => [p.type, p.value]),
    );
    return `torvena-diagnostics-${parts.year}${parts.month}${parts.day}-${parts.hour}${parts.minute}.zip`;
  };
  expect([berlin(started - 60_000), berlin(started), berlin(started + 60_000)]).toContain(download.suggestedFilename());
  await expect(page.getByText('Downloaded. Look for it in your downloads folder.')).toBeVisible();
});

test('a limited user sees no log, bundle or recent activity, and the screen asks for no audit or users', async ({ page, sim, signIn }) => {
  await signIn(page, 'limited');
  await installClock(page);
  await page.goto('/#/health');
  await expect(page.getByRole('heading', { name: 'System health' })).toBeVisible();
  await expect(page.getByRole('heading', { name: 'Load' })).toBeVisible();
  await page.clock.runFor(35_000);
  await expect(page.getByRole('heading', { name: 'Recent activity' })).toHaveCount(0);
  await expect(page.getByRole('heading', { name: 'Log' })).toHaveCount(0);
  const paths = (await sim.requests()).map((r) => r.path);
  expect(paths).toContain('/v1/health');
  expect(paths.filter((p) => p.startsWith('/v1/audit') || p === '/v1/users')).toEqual([]);
});

test('the processor chart reads out the point beside a hole in the history', async ({ page, signIn }) => {
  await signIn(page);
  await installClock(page);
  await page.goto('/#/health');
  const chart = page.getByRole('img', { name: 'Processor use' });
  await expect(chart.locator('.chart-series.s0 .chart-line')).toHaveCount(2); // the line breaks at the hole
  await chart.scrollIntoViewIfNeeded();
  const box = (await chart.boundingBox())!;
  const left = 52;
  const plot = box.width - left - 8;
  // The simulator leaves out 40–50 % of the range; just before its end the nearest point is the first after it.
  await page.mouse.move(box.x + left + plot * 0.49, box.y + box.height / 2);
  const readout = chart.locator('.chart-readout');
  await expect(readout).toContainText(/Whole computer \d+(\.\d)?%/);
  await expect(readout).toContainText(/Recorder \d+(\.\d)?%/);
  await expect(chart.locator('.chart-mark')).toHaveCount(2);
  await shot(page, 'health-chart-hover');
  await page.keyboard.press('Escape');
});
