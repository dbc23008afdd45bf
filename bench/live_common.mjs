// What the live benchmarks share: the simulator with its live media, Debian's
// Chromium, a signed-in session, the page-side probe that notes each video's
// creation and first frame, the browser's CPU and memory, and medians.
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { loadavg, networkInterfaces } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { createRequire } from 'node:module';

export const root = new URL('..', import.meta.url).pathname;
const require = createRequire(join(root, 'ui', 'package.json'));
export const { chromium } = require('playwright-core');

/** Whether this process runs in a network namespace with loopback only: WebRTC may run here. */
export const privateNetwork = Object.values(networkInterfaces()).flat().every((a) => a.internal);

/** The built console the benchmarks serve: `ui-dist`, or a copy given with --console (so a build may go on meanwhile). */
export const consoleDir = option('console', join(root, 'ui-dist'));

/** The simulator serving the built console, with the live media made first. */
export async function startSimulator() {
  execFileSync(join(root, 'tools/recorder-sim/media/make-live.sh'), { stdio: 'inherit' });
  const sim = spawn(process.execPath, [join(root, 'tools/recorder-sim/dist/main.js'), '--port', '0', '--console', consoleDir], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const first = await new Promise((found) => createInterface({ input: sim.stdout }).once('line', found));
  const base = `https://127.0.0.1:${/127\.0\.0\.1:(\d+)/.exec(first)[1]}`;
  process.env.NODE_TLS_REJECT_UNAUTHORIZED = '0';
  const control = async (method, path, body) => {
    const answer = await fetch(base + path, { method, body: body && JSON.stringify(body), headers: { 'content-type': 'application/json' } });
    return answer.json();
  };
  return { base, control, stop: () => sim.kill() };
}

/** A stored console session of the administrator, as the console keeps it, and its token. */
export async function signedIn(base) {
  const answer = await (await fetch(`${base}/v1/recorder/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ username: 'admin', password: 'sim-password' }),
  })).json();
  const stored = JSON.stringify({ token: answer.token, expires_at_ms: Date.parse(answer.expires_at), username: answer.username, is_admin: answer.is_admin, must_change_password: false });
  return { stored, token: answer.token };
}

export const browserTag = `--live-bench-${process.pid}`;

export function launch() {
  const args = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required', browserTag];
  if (privateNetwork) args.push('--allow-loopback-in-peer-connection');
  return chromium.launch({ executablePath: '/usr/bin/chromium', args });
}

/**
 * Runs in every page before its scripts: notes, from the navigation's start,
 * when each video element appears and when it shows its first frame, so the
 * console's tiles and the bare pages are timed by the same code.
 */
export function videoProbe() {
  const seen = new WeakSet();
  const videos = (window.__videos = []);
  const note = (video) => {
    if (seen.has(video)) return;
    seen.add(video);
    const entry = { made: performance.now(), frame: 0 };
    videos.push(entry);
    video.requestVideoFrameCallback(() => (entry.frame = performance.now()));
  };
  const look = () => document.querySelectorAll('video').forEach(note);
  new MutationObserver(look).observe(document, { childList: true, subtree: true });
  // Noted when made, before it joins the document: what starts there may run before the observer hears of it.
  for (const method of ['createElement', 'createElementNS']) {
    const make = Document.prototype[method];
    Document.prototype[method] = function (...args) {
      const element = make.apply(this, args);
      if (element instanceof HTMLVideoElement) note(element);
      return element;
    };
  }
}

/** The first `n` videos all showed a frame: [first made, last frame], in ms from the navigation. */
export async function firstFrames(page, n = 1, timeout = 60_000) {
  await page.waitForFunction((k) => window.__videos?.length >= k && window.__videos.slice(0, k).every((v) => v.frame > 0), n, { timeout });
  return page.evaluate((k) => {
    const list = window.__videos.slice(0, k);
    return { made: Math.min(...list.map((v) => v.made)), frame: Math.max(...list.map((v) => v.frame)) };
  }, n);
}

// CPU seconds and resident memory of the browser's processes (those started with our tag, and their children).
function browserProcesses() {
  const procs = readdirSync('/proc').filter((d) => /^\d+$/.test(d));
  const parent = new Map();
  const tagged = new Set();
  for (const pid of procs) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(browserTag)) tagged.add(pid);
    } catch {
      // The process ended while it was read.
    }
  }
  const ours = (pid) => {
    for (let p = pid; p && p !== '0'; p = parent.get(p)) if (tagged.has(p)) return true;
    return false;
  };
  return procs.filter(ours);
}
const tick = Number(execFileSync('getconf', ['CLK_TCK']).toString());
export function usage() {
  let cpu = 0;
  let rss = 0;
  for (const pid of browserProcesses()) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      cpu += (Number(f[11]) + Number(f[12])) / tick;
      rss += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0) * 1024;
    } catch {
      // The process ended while it was read.
    }
  }
  return { cpu, rss };
}

export const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
export const load = () => loadavg().map((x) => x.toFixed(0)).join(' ');

/** `rounds` rounds of every case in turn, so a busy moment of the machine falls on each alike. */
export async function interleaved(cases, rounds) {
  const results = new Map(cases.map(([name]) => [name, []]));
  for (let round = 0; round < rounds; round++) {
    for (const [name, run] of cases) results.get(name).push(await run(round));
  }
  return results;
}

/** The value of `--name` on the command line, or `fallback`. */
export function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at >= 0 ? process.argv[at + 1] : fallback;
}
