// Builds a one-page app around the console's core-module loader, serves it on
// 127.0.0.1 with the console's content-security policy and opens it in
// Debian's Chromium: the module must load and answer. A second run without
// 'wasm-unsafe-eval' must be refused, which shows the policy is in force.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build } from 'vite';

const here = dirname(fileURLToPath(import.meta.url));
const repo = join(here, '..', '..');
const CHROMIUM = process.env.CHROMIUM_PATH ?? '/usr/bin/chromium';
const ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// The policy the program sends with the console, read from where it is defined.
function consolePolicy() {
  const source = readFileSync(join(repo, 'context', 'app_context.cpp'), 'utf8');
  const start = source.indexOf('kSecurityPolicy =');
  const end = source.indexOf(';\n', start);
  const literals = source.slice(start, end).match(/"([^"]*)"/g);
  if (!literals) throw new Error('the console policy was not found in context/app_context.cpp');
  return literals.map((l) => l.slice(1, -1)).join('');
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

function serve(root, policy) {
  const server = createServer((req, res) => {
    const path = new URL(req.url ?? '/', 'http://x').pathname;
    let file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(root + sep)) file = join(root, 'index.html');
    let body;
    try {
      body = readFileSync(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    const type = TYPES[extname(file)] ?? 'application/octet-stream';
    const headers = { 'content-type': type };
    if (type === 'text/html') headers['content-security-policy'] = policy;
    res.writeHead(200, headers).end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function open(browser, root, policy) {
  const server = await serve(root, policy);
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => document.title === 'ready' || document.title === 'failed', null, { timeout: 20000 });
    const result = { title: await page.title(), text: await page.textContent('#out') };
    await page.close();
    return result;
  } finally {
    server.close();
  }
}

const out = mkdtempSync(join(tmpdir(), 'core-browser-'));
let failed = false;
try {
  await build({ root: here, logLevel: 'error', configFile: false,
    build: { outDir: out, emptyOutDir: true, target: 'es2022', assetsInlineLimit: 0, modulePreload: { polyfill: false } } });
  const policy = consolePolicy();
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: ARGS });
  try {
    const allowed = await open(browser, out, policy);
    const expected = '1.00 kB|/hls/cam%C3%A9ra/index.m3u8|';
    if (allowed.title !== 'ready' || allowed.text !== expected) {
      console.error(`under the console policy: expected "${expected}", got "${allowed.text}"`);
      failed = true;
    }
    const refused = await open(browser, out, policy.replace(" 'wasm-unsafe-eval'", ''));
    if (refused.title !== 'failed') {
      console.error(`without 'wasm-unsafe-eval' the module should be refused, got "${refused.text}"`);
      failed = true;
    }
  } finally {
    await browser.close();
  }
} finally {
  rmSync(out, { recursive: true, force: true });
}
console.log(failed ? 'core module browser check failed' : 'core module loads under the console policy');
process.exit(failed ? 1 : 0);
