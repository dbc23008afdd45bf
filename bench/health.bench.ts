// The health screen in Debian's Chromium against the simulator: the log
// viewer holding 3,000 lines and taking a page of 2,000 at each read (from
// the answer to the lines on screen), and a chart of a week at one-minute
// samples (from render to the laid-out chart).
import { fileURLToPath } from 'node:url';
import { addHarness, buildHarness, removeHarness, serveHarness } from '../ui/e2e/support/harness';
import { expect, test } from '../ui/e2e/support/test';

const ROUNDS = 10;
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const spread = (xs: number[]) => `median ${median(xs).toFixed(1)} ms, min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)}`;

test('log viewer: a page of 2,000 lines to screen with 3,000 held', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/health');
  const log = page.getByRole('log', { name: 'Log lines' });
  await expect(log).toContainText('recorder started');
  await page.getByLabel('Lowest level shown').selectOption('debug');
  await sim.control('POST', '/__sim/logs', { lines: [{ text: 'fill' }], count: 3_000 });
  await expect(log.locator('.log-line').last()).toContainText('fill 3000', { timeout: 30_000 });

  const times: number[] = [];
  for (let round = 1; round <= ROUNDS; round++) {
    const shown = page.evaluate(
      (last) =>
        new Promise<number>((done) => {
          const box = document.querySelector('[role="log"]')!;
          const watch = new MutationObserver(() => {
            if (!box.lastElementChild?.textContent?.includes(last)) return;
            const at = performance.now();
            watch.disconnect();
            const reads = performance
              .getEntriesByType('resource')
              .filter((e) => e.name.includes('/v1/recorder/logs') && (e as PerformanceResourceTiming).responseEnd < at)
              .map((e) => (e as PerformanceResourceTiming).responseEnd);
            // The read's first page is the one before its last, empty one.
            done(at - reads[reads.length - 2]);
          });
          watch.observe(box, { childList: true, subtree: true });
        }),
      `round ${round} 2000`,
    );
    await sim.control('POST', '/__sim/logs', { lines: [{ text: `round ${round}` }], count: 2_000 });
    times.push(await shown);
  }
  expect(await log.locator('.log-line').count()).toBe(3_000);
  console.log(`log page of 2,000 to screen (3,000 held): ${spread(times)}`);
});

test('load chart: a week at one-minute samples, two series', async ({ page, signIn }) => {
  const harness = await buildHarness('/__health_bench/', fileURLToPath(new URL('./health-chart-entry.tsx', import.meta.url)));
  try {
    await signIn(page);
    await serveHarness(page, harness);
    await page.goto('/#/health');
    await addHarness(page, harness, true);
    await page.waitForFunction(() => typeof window.drawWeek === 'function');
    const times: number[] = [];
    for (let i = 0; i < ROUNDS + 2; i++) times.push(await page.evaluate(() => window.drawWeek!()));
    await expect(page.locator('.chart-series.s0 .chart-line')).toHaveCount(1);
    console.log(`week chart render (2 × 10,080 points): ${spread(times.slice(2))}`);
  } finally {
    await removeHarness(harness);
  }
});
