// The search screen's event feed in Debian's Chromium against the recorder
// simulator holding 10,000 events: the time from pressing "3" to the first
// page of cards, the time to scroll back to the very first event, and then
// the page's JS heap after a garbage collection, its event listeners and
// nodes. Each round also measures two plain pages that build cards from the
// same events with the DOM alone (one delegated listener), pressing "3" for
// the first page and then paging in the rest: one keeps the recorder's events
// as parsed, the other maps them to the console's events (the fields the core
// module writes) and keeps those, as the console must.
//
//   node bench/search_feed.bench.mjs [ui-dist]   (after ./test.sh or a build)
// Another built console given on the command line is measured in its place.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

const root = new URL('..', import.meta.url).pathname;
const require = createRequire(join(root, 'ui', 'package.json'));
const { chromium } = require('playwright-core');
const EVENTS = 10_000;
const ROUNDS = 3;
// Both pages are left this long before the key, so what is timed is the search and not the rest of the
// console's start (its state, polls and live tiles still loading when the first screen shows).
const SETTLE_MS = 2000;

const sim = spawn('node', [join(root, 'tools/recorder-sim/dist/main.js'), '--port', '0', '--console', process.argv[2] ?? join(root, 'ui-dist')], {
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
const askedAfter = [];
const memoryFirst = [];
const consoleMemory = [];
const plain = { raw: { firstPage: [], memory: [] }, mapped: { firstPage: [], memory: [] } };

/** The JS heap after a collection, the listeners and the nodes of the page. */
async function measure(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  const { nodes, jsEventListeners } = await cdp.send('Memory.getDOMCounters');
  await cdp.detach();
  return { heapMb: usedSize / 1e6, listeners: jsEventListeners, nodes };
}

// The yardstick: cards made with the DOM from the recorder's own answer, one listener on the grid; with
// `mapped`, the events kept are the console's (the mapping is the event decoding bench's JS road).
const MAPPING = readFileSync(new URL('./consoleEvents.mjs', import.meta.url), 'utf8').replace('export function', 'function');
const plainPage = (mapped) => `<!doctype html><html><head><meta charset="utf-8"><style>
body { margin: 0; font: 13px system-ui, sans-serif; } .grid { display: grid; grid-template-columns: repeat(auto-fill, minmax(200px, 1fr)); gap: 10px; padding: 16px; }
.card { display: flex; flex-direction: column; padding: 0; border: 1px solid #ddd; border-radius: 8px; background: #fff; text-align: left; font: inherit; }
.picture { aspect-ratio: 16 / 9; background: #eee; } .text { display: flex; flex-direction: column; padding: 8px; } .on { border-color: #000; }
</style></head><body><div class="grid"></div><script>
${MAPPING}
const keep = ${mapped ? 'mapEvent' : '(e) => e'};
const token = JSON.parse(localStorage.getItem('torvena.session')).token;
const grid = document.querySelector('.grid');
const events = [];
let cameras = new Map();
const ask = async (path) => (await fetch(path, { headers: { authorization: 'Bearer ' + token } })).json();
ask('/v1/cameras').then((answer) => { cameras = new Map(answer.items.map((c) => [c.id, c.name])); });
grid.addEventListener('click', (e) => e.target.closest('.card')?.classList.toggle('on'));
function add(list) {
  for (const wire of list) {
    const e = keep(wire);
    events.push(e);
    const card = document.createElement('button');
    card.className = 'card';
    card.dataset.id = e.id;
    const picture = document.createElement('span');
    picture.className = 'picture';
    const text = document.createElement('span');
    text.className = 'text';
    const title = document.createElement('span');
    title.textContent = e.label || e.type_id;
    const at = e.occurred_at_ms ?? Date.parse(e.occurred_at);
    const line = document.createElement('span');
    const time = document.createElement('time');
    time.textContent = new Date(at).toLocaleString();
    line.append(time, ' · ' + (cameras.get(e.camera_id) ?? 'Removed camera'));
    text.append(title, line);
    card.append(picture, text);
    grid.append(card);
  }
}
const PAGE = 200;
window.addEventListener('keydown', async (k) => {
  if (k.key !== '3') return;
  add((await ask('/v1/events?items_per_page=' + PAGE)).items);
});
window.pageInTheRest = async () => {
  for (;;) {
    const last = events[events.length - 1];
    const at = last.occurred_at_ms ?? Date.parse(last.occurred_at);
    const answer = (await ask('/v1/events?items_per_page=' + PAGE + '&to=' + encodeURIComponent(new Date(at).toISOString()))).items;
    // The bound is inclusive: the events already held at the bound's moment come again.
    const held = new Set();
    for (let i = events.length - 1; i >= 0 && (events[i].occurred_at_ms ?? Date.parse(events[i].occurred_at)) === at; i--) held.add(events[i].id);
    add(answer.filter((e) => !held.has(e.id)));
    if (answer.length < PAGE) return events.length;
  }
};
</script></body></html>`;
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
    await page.waitForTimeout(SETTLE_MS);
    const consoleBefore = await measure(context, page);
    // When the screen's requests leave, counted from the key.
    const asked = [];
    page.on('request', (r) => asked.push({ path: new URL(r.url()).pathname, at: performance.now() }));
    let start = performance.now();
    await page.keyboard.press('3');
    await page.locator('.event-card').nth(199).waitFor();
    firstPage.push(performance.now() - start);
    const eventsAsked = asked.find((r) => r.path === '/v1/events');
    const memoryAsked = asked.find((r) => r.path === '/v1/ai/memory');
    askedAfter.push(eventsAsked.at - start);
    memoryFirst.push(memoryAsked != null && memoryAsked.at < eventsAsked.at);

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
    consoleMemory.push({ ...(await measure(context, page)), beforeMb: consoleBefore.heapMb });
    await context.close();

    // The plain pages in the same round, with the same session and events.
    for (const kind of ['raw', 'mapped']) {
      const yardstick = await browser.newContext({ ignoreHTTPSErrors: true, viewport: { width: 1400, height: 900 }, timezoneId: 'Europe/Berlin', locale: 'en-US' });
      await yardstick.addInitScript((stored) => localStorage.setItem('torvena.session', stored), session);
      await yardstick.route(`${base}/plain-cards`, (route) => route.fulfill({ contentType: 'text/html', body: plainPage(kind === 'mapped') }));
      const cards = await yardstick.newPage();
      await cards.goto(`${base}/plain-cards`);
      await cards.waitForLoadState('networkidle');
      await cards.waitForTimeout(SETTLE_MS);
      const plainBefore = await measure(yardstick, cards);
      start = performance.now();
      await cards.keyboard.press('3');
      await cards.locator('.card').nth(199).waitFor();
      plain[kind].firstPage.push(performance.now() - start);
      const count = await cards.evaluate(() => window.pageInTheRest());
      if (count !== EVENTS) throw new Error(`the plain page holds ${count} events`);
      plain[kind].memory.push({ ...(await measure(yardstick, cards)), beforeMb: plainBefore.heapMb });
      await yardstick.close();
    }
  }
} finally {
  await browser.close();
  sim.kill();
}
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const ms = (xs) => `median ${median(xs).toFixed(0)} ms (${xs.map((x) => x.toFixed(0)).join(', ')})`;
const list = (xs, digits = 0) => xs.map((x) => x.toFixed(digits)).join(', ');
console.log(`load average ${(await import('node:os')).loadavg().map((x) => x.toFixed(0)).join(' ')}`);
console.log(`first page of 200 cards after pressing "3": ${ms(firstPage)}`);
for (const kind of ['raw', 'mapped']) {
  console.log(`plain cards (${kind}), first page of 200 after pressing "3": ${ms(plain[kind].firstPage)}; ratio of the medians ${(median(firstPage) / median(plain[kind].firstPage)).toFixed(2)}`);
}
console.log(`the events request left ${list(askedAfter)} ms after the key; after the memory request: ${memoryFirst.join(', ')}`);
console.log(`scrolling to the end of ${EVENTS} events (50 pages): ${ms(toTheEnd)}`);
const heap = (m) => m.map((x) => x.heapMb);
// What the events and their cards added to the heap: after the last page, less before the key.
const grown = (m) => m.map((x) => x.heapMb - x.beforeMb);
console.log(`console with ${EVENTS} events: JS heap after GC ${list(heap(consoleMemory), 1)} MB (${list(grown(consoleMemory), 1)} MB more than before the key), listeners ${list(consoleMemory.map((x) => x.listeners))}, nodes ${list(consoleMemory.map((x) => x.nodes))}`);
for (const kind of ['raw', 'mapped']) {
  const m = plain[kind].memory;
  console.log(`plain cards (${kind}): JS heap after GC ${list(heap(m), 1)} MB (${list(grown(m), 1)} MB more), listeners ${list(m.map((x) => x.listeners))}, nodes ${list(m.map((x) => x.nodes))}; ratio of the medians ${(median(heap(consoleMemory)) / median(heap(m))).toFixed(2)}, of what was added ${(median(grown(consoleMemory)) / median(grown(m))).toFixed(2)}`);
}
