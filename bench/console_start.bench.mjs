// The console's start in Debian's Chromium: bundle sizes, and the time from
// navigation to the sign-in screen against the recorder simulator, side by
// side with a Preact page that only says "Sign in", and one that first
// compiles and starts the same core module (each served the same way), so a
// busy machine shows in all and the ratio of the medians holds.
//
//   node bench/console_start.bench.mjs [--trace] [another-ui-dist ...]   (after ./test.sh or a build)
//
// --trace prints, for each start of the first console, when its files and the set-up check were asked and
// answered and when the heading entered the document, in ms from the navigation's start.
//
// Further built consoles (an older build, say) are measured in the same rounds.
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { createRequire } from 'node:module';

const root = new URL('..', import.meta.url).pathname;
const require = createRequire(join(root, 'ui', 'package.json'));
const { chromium } = require('playwright-core');
const { build } = require('vite');
const ROUNDS = 20;
const TRACE = process.argv.includes('--trace');
const others = process.argv.slice(2).filter((a) => a !== '--trace');

function sizes() {
  const dir = join(root, 'ui-dist', 'assets');
  const rows = { js: [0, 0], css: [0, 0], wasm: [0, 0] };
  let entry = 0;
  for (const name of readdirSync(dir)) {
    const kind = name.split('.').pop();
    if (!(kind in rows)) continue;
    const bytes = readFileSync(join(dir, name));
    rows[kind][0] += bytes.length;
    rows[kind][1] += gzipSync(bytes).length;
    if (name.startsWith('index-') && kind === 'js') entry = bytes.length;
  }
  return { rows, entry };
}

// The bare pages: Preact rendering one heading, built by the same Vite; the second first fetches, compiles and
// starts the console's core module (as the console must before its sign-in flow), then renders.
const HELLO = "import { h, render } from 'preact';\nrender(h('h1', null, 'Sign in'), document.getElementById('root'));\n";
const HELLO_AFTER_CORE = `import { h, render } from 'preact';
import wasm from './core.wasm?url';
const stubs = new Proxy({}, { get: () => () => 52 });
WebAssembly.instantiateStreaming(fetch(wasm), { wasi_snapshot_preview1: stubs }).then(({ instance }) => {
  instance.exports._initialize?.();
  render(h('h1', null, 'Sign in'), document.getElementById('root'));
});
`;
async function helloPage(main) {
  const dir = mkdtempSync(join(tmpdir(), 'hello-page-'));
  writeFileSync(join(dir, 'index.html'), '<!doctype html><html lang="en"><head><meta charset="UTF-8" /><title>Hello</title></head>' +
    '<body><div id="root"></div><script type="module" src="./main.js"></script></body></html>');
  writeFileSync(join(dir, 'main.js'), main);
  copyFileSync(join(root, 'ui/src/core/generated/core.wasm'), join(dir, 'core.wasm'));
  await build({ root: dir, base: './', logLevel: 'silent', configFile: false, resolve: { alias: { preact: require.resolve('preact') } },
                build: { outDir: join(dir, 'dist'), modulePreload: { polyfill: false }, assetsInlineLimit: 0 } });
  return dir;
}

async function simulator(consoleDir, port) {
  const sim = spawn('node', [join(root, 'tools/recorder-sim/dist/main.js'), '--port', String(port), '--console', consoleDir], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  await new Promise((done) => sim.stdout.once('data', done));
  return sim;
}

const hello = await helloPage(HELLO);
const helloAfterCore = await helloPage(HELLO_AFTER_CORE);
const pages = [
  ['console', join(root, 'ui-dist')],
  ...others.map((dir) => [dir, resolve(dir)]),
  ['Preact page', join(hello, 'dist')],
  ['Preact page compiling the core module first', join(helloAfterCore, 'dist')],
];
const sims = [];
for (const [i, [, dir]] of pages.entries()) sims.push(await simulator(dir, 18899 + i));

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
// Seen from outside, the time includes what the test driver adds to both pages: the load event it waits for
// and its own polling. The page also notes when the heading entered its document, from the navigation's start.
function headingWatch() {
  new MutationObserver((_, observer) => {
    if (![...document.querySelectorAll('h1, h2')].some((h) => h.textContent.trim() === 'Sign in')) return;
    observer.disconnect();
    window.signInHeadingAt = performance.now();
  }).observe(document, { childList: true, subtree: true });
}
/** When each file of the start and the set-up check were asked and in, then the heading. */
function startSteps(page) {
  return page.evaluate(() => {
    const steps = [];
    for (const e of performance.getEntriesByType('resource')) {
      const name = new URL(e.name).pathname.split('/').pop().replace(/-[\w-]{8}\./, '.');
      steps.push([`${name} asked`, e.startTime], [`${name} in`, e.responseEnd]);
    }
    const [nav] = performance.getEntriesByType('navigation');
    steps.push(['page in', nav.responseEnd], ['heading', window.signInHeadingAt]);
    return steps.sort((a, b) => a[1] - b[1]).map(([k, t]) => `${k} ${t.toFixed(0)}`).join(', ');
  });
}
const times = pages.map(() => []);
const inPage = pages.map(() => []);
try {
  for (let round = 0; round < ROUNDS; round++) {
    for (const [i] of pages.entries()) {
      const context = await browser.newContext({ ignoreHTTPSErrors: true });
      const page = await context.newPage();
      await page.addInitScript(headingWatch);
      const start = performance.now();
      await page.goto(`https://127.0.0.1:${18899 + i}/`);
      await page.getByRole('heading', { name: 'Sign in' }).waitFor();
      times[i].push(performance.now() - start);
      inPage[i].push(await page.waitForFunction(() => window.signInHeadingAt).then((at) => at.jsonValue()));
      if (TRACE && i === 0) console.log(`  ${await startSteps(page)}`);
      await context.close();
    }
  }
} finally {
  await browser.close();
  for (const sim of sims) sim.kill();
  rmSync(hello, { recursive: true, force: true });
  rmSync(helloAfterCore, { recursive: true, force: true });
}
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
console.log(`${ROUNDS} rounds; load average at the end ${loadavg().map((x) => x.toFixed(0)).join(' ')}`);
// The ratios are against the page that compiles the module too: the console's start must await it.
const bare = median(times[pages.length - 1]);
const bareInPage = median(inPage[pages.length - 1]);
for (const [i, [name]] of pages.entries()) {
  const m = median(times[i]);
  const p = median(inPage[i]);
  console.log(`${name}: navigation to "Sign in" median ${m.toFixed(0)} ms, fastest ${Math.min(...times[i]).toFixed(0)} ms, ${(m / bare).toFixed(2)}x the bare page;` +
              ` in the page ${p.toFixed(0)} ms, ${(p / bareInPage).toFixed(2)}x`);
}
const { rows, entry } = sizes();
const kb = (n) => `${(n / 1000).toFixed(1)} kB`;
console.log(`entry script ${kb(entry)}`);
for (const [kind, [raw, gz]] of Object.entries(rows)) console.log(`${kind}: ${kb(raw)} (${kb(gz)} gzip)`);
