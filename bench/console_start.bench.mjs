// The console's start in Debian's Chromium: bundle sizes, and the time from
// navigation to the sign-in screen against the recorder simulator.
//
//   node bench/console_start.bench.mjs        (after ./test.sh or a build)
import { spawn } from 'node:child_process';
import { readdirSync, statSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { createRequire } from 'node:module';

const root = new URL('..', import.meta.url).pathname;
const require = createRequire(join(root, 'ui', 'package.json'));
const { chromium } = require('playwright-core');
const ROUNDS = 20;
const PORT = 18899;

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

const sim = spawn('node', [join(root, 'tools/recorder-sim/dist/main.js'), '--port', String(PORT), '--console', join(root, 'ui-dist')], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
await new Promise((resolve) => sim.stdout.once('data', resolve));

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const times = [];
try {
  for (let i = 0; i < ROUNDS; i++) {
    const context = await browser.newContext({ ignoreHTTPSErrors: true });
    const page = await context.newPage();
    const start = performance.now();
    await page.goto(`https://127.0.0.1:${PORT}/`);
    await page.getByRole('heading', { name: 'Sign in' }).waitFor();
    times.push(performance.now() - start);
    await context.close();
  }
} finally {
  await browser.close();
  sim.kill();
}
times.sort((a, b) => a - b);
const { rows, entry } = sizes();
const kb = (n) => `${(n / 1000).toFixed(1)} kB`;
console.log(`navigation to the sign-in screen: median ${times[ROUNDS >> 1].toFixed(0)} ms, fastest ${times[0].toFixed(0)} ms (${ROUNDS} fresh contexts)`);
console.log(`entry script ${kb(entry)}`);
for (const [kind, [raw, gz]] of Object.entries(rows)) console.log(`${kind}: ${kb(raw)} (${kb(gz)} gzip)`);
