// The search screen's event feed in Debian's Chromium against the recorder
// simulator holding 10,000 events: the time from pressing "3" to the first
// page of cards, and the time to scroll back to the very first event.
//
//   node bench/search_feed.bench.mjs        (after ./test.sh or a build)
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { join } from 'node:path';
import { createRequire } from 'node:module';

const root = new URL('..', import.meta.url).pathname;
const require = createRequire(join(root, 'ui', 'package.json'));
const { chromium } = require('playwright-core');
const EVENTS = 10_000;
const ROUNDS = 3;

const sim = spawn('node', [join(root, 'tools/recorder-sim/dist/main.js'), '--port', '0', '--console', join(root, 'ui-dist')], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
const first = await new Promise((resolve) => createInterface({ input: sim.stdout }).once('line', resolve));
const base = /https:\/\/127\.0\.0\.1:\d+/.exec(first)[0];

process.env.NODE_TLS_REJECT_UNAUTHORIZED = '0';
const post = async (path, body) => {
  const answer = await fetch(base + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  if (!answer.ok) throw new Error(`${path}: ${answer.status} ${await answer.text()}`);
  return answer.json();
};

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const firstPage = [];
const toTheEnd = [];
try {
  for (let round = 0; round < ROUNDS; round++) {
    await post('/__sim/reset', {});
    // The fixtures' three events and 10,000 more, a minute apart, all older than them.
    await post('/__sim/events', { count: EVENTS - 3, every_ms: 60_000, occurred_at: new Date(Date.now() - 3 * 3_600_000).toISOString() });
    const login = await post('/v1/recorder/login', { username: 'admin', password: 'sim-password' });
    const session = JSON.stringify({ token: login.token, expires_at_ms: Date.parse(login.expires_at), username: login.username, is_admin: login.is_admin, must_change_password: false });
    const context = await browser.newContext({ ignoreHTTPSErrors: true, viewport: { width: 1400, height: 900 }, timezoneId: 'Europe/Berlin', locale: 'en-US' });
    await context.addInitScript((stored) => localStorage.setItem('torvena.session', stored), session);
    const page = await context.newPage();
    await page.goto(`${base}/#/live`);
    await page.locator('.topbar-title').filter({ hasText: 'Live' }).waitFor();
    let start = performance.now();
    await page.keyboard.press('3');
    await page.locator('.event-card').nth(199).waitFor();
    firstPage.push(performance.now() - start);

    start = performance.now();
    // Scroll the end of the list into view, wait for the next page to land, and again.
    let shown = await page.locator('.search-count').textContent();
    while (shown !== `${EVENTS} events`) {
      await page.locator('.load-more-sentinel').scrollIntoViewIfNeeded();
      const changed = await page.waitForFunction((before) => {
        const text = document.querySelector('.search-count')?.textContent;
        return text !== before && text;
      }, shown);
      shown = await changed.jsonValue();
    }
    toTheEnd.push(performance.now() - start);
    await context.close();
  }
} finally {
  await browser.close();
  sim.kill();
}
const median = (xs) => xs.sort((a, b) => a - b)[xs.length >> 1].toFixed(0);
console.log(`first page of 200 cards after pressing "3": median ${median(firstPage)} ms (${firstPage.map((x) => x.toFixed(0)).join(', ')})`);
console.log(`scrolling to the end of ${EVENTS} events (50 pages): median ${median(toTheEnd)} ms (${toTheEnd.map((x) => x.toFixed(0)).join(', ')})`);
