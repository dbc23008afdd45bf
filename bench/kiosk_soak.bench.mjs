// The kiosk wall left running: a paired screen pages 10 cameras on 3 × 3
// every 30 s for nearly a day of the page's clock, in Debian's Chromium
// against the recorder simulator. Before and after it counts what an
// unattended page could pile up: object URLs not yet revoked, video elements,
// video elements fed by a MediaSource (one per HLS instance), open peer
// connections, and the JS heap after a garbage collection.
//   node bench/kiosk_soak.bench.mjs [--hours N]   (after ./test.sh or scripts/setup.sh)
// The clock starts at 04:00:30 and by default runs until 03:59:30 the next
// day, a whole day of the wall's life but for a minute, so the daily reload
// (at the next 04:00) falls just outside the run and the page is never
// reloaded. Longer runs take the reload in, and say when it came.
import { execFileSync, spawn } from 'node:child_process';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { createRequire } from 'node:module';

const root = new URL('..', import.meta.url).pathname;
const require = createRequire(join(root, 'ui', 'package.json'));
const { chromium } = require('playwright-core');
const STEP_MS = 30_000;
// --hours N (or SOAK_HOURS) sets the page time to run; without it, just under a day.
function runHours() {
  const at = process.argv.indexOf('--hours');
  const text = at >= 0 ? process.argv[at + 1] : process.env.SOAK_HOURS;
  if (text === undefined) return null;
  const hours = Number(text);
  if (!(hours > 0)) {
    console.error(`--hours wants a number of hours above 0, not "${text}"`);
    process.exit(2);
  }
  return hours;
}
const hours = runHours();
const START = new Date(2026, 0, 15, 4, 0, 30);
// Without --hours: until 30 s before the next daily reload.
const DEFAULT_END = new Date(2026, 0, 16, 3, 59, 30).getTime();
// A little real time after each step, for the tiles' requests to be answered.
const SETTLE_MS = Number(process.env.SOAK_SETTLE_MS ?? 40);

execFileSync(join(root, 'tools/recorder-sim/media/make-live.sh'), { stdio: 'inherit' });
const sim = spawn(process.execPath, [join(root, 'tools/recorder-sim/dist/main.js'), '--port', '0', '--console', join(root, 'ui-dist')], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
const first = await new Promise((found) => createInterface({ input: sim.stdout }).once('line', found));
const base = `https://127.0.0.1:${/127\.0\.0\.1:(\d+)/.exec(first)[1]}`;
process.env.NODE_TLS_REJECT_UNAUTHORIZED = '0';

async function call(method, path, body, token) {
  const headers = { 'content-type': 'application/json' };
  if (token) headers.authorization = `Bearer ${token}`;
  const answer = await fetch(base + path, { method, body: body && JSON.stringify(body), headers });
  return answer.json();
}

await call('POST', '/__sim/live', { cameras: 6 });
const { token } = await call('POST', '/v1/recorder/login', { username: 'admin', password: 'sim-password' });
const listed = await call('GET', '/v1/cameras', undefined, token);
const cameraIds = (Array.isArray(listed) ? listed : listed.items).map((c) => c.id);

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--autoplay-policy=no-user-gesture-required', '--enable-precise-memory-info'],
});
const context = await browser.newContext({ ignoreHTTPSErrors: true });
await context.addInitScript(() => {
  localStorage.setItem('torvena.kiosk', JSON.stringify({ layout: 'grid3', cycleS: 30 }));
  const live = new Set();
  const create = URL.createObjectURL.bind(URL);
  const revoke = URL.revokeObjectURL.bind(URL);
  URL.createObjectURL = (x) => {
    const url = create(x);
    live.add(url);
    return url;
  };
  URL.revokeObjectURL = (url) => {
    live.delete(url);
    revoke(url);
  };
  // The page clock puts a performance object of its own in place of this one, without the heap's size.
  const realPerformance = performance;
  const Peer = window.RTCPeerConnection;
  const peers = new Set();
  window.RTCPeerConnection = class extends Peer {
    constructor(...a) {
      super(...a);
      peers.add(this);
      this.addEventListener('connectionstatechange', () => this.connectionState === 'closed' && peers.delete(this));
    }
    close() {
      peers.delete(this);
      super.close();
    }
  };
  window.__soak = () => ({
    objectUrls: live.size,
    videos: document.querySelectorAll('video').length,
    mediaSourceVideos: [...document.querySelectorAll('video')].filter((v) => v.src.startsWith('blob:')).length,
    peers: peers.size,
    // Without a garbage collection first: only a trend between the hours.
    heapMB: +((realPerformance.memory?.usedJSHeapSize ?? 0) / 1e6).toFixed(1),
  });
});
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await page.clock.install({ time: START });
await page.goto(`${base}/#/kiosk`);
await page.getByRole('heading', { name: 'Pair this screen' }).waitFor();
const { requests } = await call('GET', '/__sim/pairing');
await call('POST', '/v1/screens/requests/approve', { code: requests[0].code, name: 'Soak', camera_ids: cameraIds }, token);
await page.clock.runFor(3_000);
await page.locator('.kiosk-cell[data-camera]').first().waitFor();
let loads = 0;
page.on('load', async () => {
  loads++;
  console.log('the page loaded again at', await page.evaluate(() => new Date().toString()).catch(() => 'an unknown time'));
});

async function measure() {
  await cdp.send('HeapProfiler.collectGarbage');
  const counts = await page.evaluate(() => window.__soak());
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  return { ...counts, heapMB: +(usedSize / 1e6).toFixed(1) };
}

// A first round of both pages, so "before" counts a wall that has shown everything once.
for (let t = 0; t < 2 * STEP_MS; t += STEP_MS) {
  await page.clock.runFor(STEP_MS);
  await new Promise((r) => setTimeout(r, 500));
}
const before = await measure();
const started = Date.now();
// The page's clock also moves on by itself while the steps take real time, so the run follows it, not a count of steps.
const pageNow = () => page.evaluate(() => Date.now());
const from = await pageNow();
const until = hours ? from + hours * 3_600_000 : DEFAULT_END;
let nextHour = from + 3_600_000;
let now = from;
while (now < until) {
  await page.clock.runFor(Math.min(STEP_MS, until - now));
  await new Promise((r) => setTimeout(r, SETTLE_MS));
  now = await pageNow();
  if (now >= nextHour) {
    console.log(`${Math.round((nextHour - from) / 3_600_000)} h of page time`, JSON.stringify(await page.evaluate(() => window.__soak())));
    nextHour += 3_600_000;
  }
}
await new Promise((r) => setTimeout(r, 1_000));
const after = await measure();
const ran = now - from;
console.log(
  `${(ran / 3_600_000).toFixed(2)} h of page time (${Math.floor(ran / STEP_MS)} page turns) in ${((Date.now() - started) / 1000).toFixed(0)} s of real time, ${loads} reloads`,
);
console.table({ before, after });
await browser.close();
sim.kill();
