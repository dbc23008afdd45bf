// Live video in Debian's Chromium against the recorder simulator:
//  1. time to the first live frame of a console tile over HLS and over WebRTC,
//     each beside a bare page doing the same (hls.js on the same playlist; a
//     bare receive-only RTCPeerConnection on the same kind of answer);
//  2. the browser's CPU time and memory while a 16-tile grid plays `_sub`
//     streams for 60 s.
// WebRTC needs a network namespace of its own with loopback allowed in peer
// connections; run it as root:
//   unshare -n sh -c 'ip link set lo up; exec node bench/live_video.bench.mjs'
// (after ./test.sh or scripts/setup.sh, which build the console and simulator).
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';
import { networkInterfaces } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { createRequire } from 'node:module';

const root = new URL('..', import.meta.url).pathname;
const require = createRequire(join(root, 'ui', 'package.json'));
const { chromium } = require('playwright-core');
const ROUNDS = 10;
const GRID_SECONDS = 60;
const TAG = `--live-bench-${process.pid}`;

const privateNetwork = Object.values(networkInterfaces()).flat().every((a) => a.internal);
if (!privateNetwork) console.log('Not in a private network namespace: the WebRTC rows are left out (see the header).');

execFileSync(join(root, 'tools/recorder-sim/media/make-live.sh'), { stdio: 'inherit' });
const sim = spawn(process.execPath, [join(root, 'tools/recorder-sim/dist/main.js'), '--port', '0', '--console', join(root, 'ui-dist')], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
const first = await new Promise((found) => createInterface({ input: sim.stdout }).once('line', found));
const base = `https://127.0.0.1:${/127\.0\.0\.1:(\d+)/.exec(first)[1]}`;

async function control(method, path, body) {
  const answer = await fetch(base + path, { method, body: body && JSON.stringify(body), headers: { 'content-type': 'application/json' } });
  return answer.json();
}
async function login() {
  const answer = await (await fetch(`${base}/v1/recorder/login`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ username: 'admin', password: 'sim-password' }) })).json();
  return JSON.stringify({ token: answer.token, expires_at_ms: Date.parse(answer.expires_at), username: answer.username, is_admin: answer.is_admin, must_change_password: false });
}
process.env.NODE_TLS_REJECT_UNAUTHORIZED = '0';

const args = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required', TAG];
if (privateNetwork) args.push('--allow-loopback-in-peer-connection');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });

// Records when the first <video> appears and when it shows its first frame.
const FIRST_FRAME = () => {
  new MutationObserver((_, observer) => {
    const video = document.querySelector('video');
    if (!video) return;
    observer.disconnect();
    window.__mounted = performance.now();
    window.__frame = 0;
    video.requestVideoFrameCallback(() => (window.__frame = performance.now()));
  }).observe(document, { childList: true, subtree: true });
};

async function consoleTile(session, camera, again = false) {
  const context = await browser.newContext({ ignoreHTTPSErrors: true, permissions: ['camera', 'microphone'] });
  await context.addInitScript(([stored, ids]) => {
    localStorage.setItem('torvena.session', stored);
    localStorage.setItem('torvena.live.layout', ids);
  }, [session, JSON.stringify([camera])]);
  await context.addInitScript(FIRST_FRAME);
  const page = await context.newPage();
  await page.goto(`${base}/#/live`);
  await page.waitForFunction(() => window.__frame, null, { timeout: 30_000 });
  const ms = await page.evaluate(() => window.__frame - window.__mounted);
  if (process.env.LIVE_BENCH_STEPS) {
    console.log(await page.evaluate(() => {
      const at = (part) => performance.getEntriesByType('resource').find((e) => e.name.includes(part));
      const post = at('/v1/live/webrtc');
      const list = at('.m3u8');
      const r = (x) => (x == null ? '-' : Math.round(x - window.__mounted));
      return `offer sent ${r(post?.startTime)} answered ${r(post?.responseEnd)} playlist asked ${r(list?.startTime)} frame ${r(window.__frame)}`;
    }));
  }
  if (!again) {
    await context.close();
    return ms;
  }
  // The same tile shown again in the same page: what the transport costs once the page knows the path.
  await page.evaluate(() => (location.hash = '#/playback'));
  await page.waitForFunction(() => !document.querySelector('video'));
  await page.evaluate(FIRST_FRAME);
  await page.evaluate(() => (location.hash = '#/live'));
  await page.waitForFunction(() => window.__frame > window.__mounted, null, { timeout: 30_000 });
  const second = await page.evaluate(() => window.__frame - window.__mounted);
  await context.close();
  return second;
}

async function bareHls(path) {
  const context = await browser.newContext({ ignoreHTTPSErrors: true });
  const page = await context.newPage();
  await page.goto(`${base}/__sim/health`);
  await page.addScriptTag({ path: join(root, 'node_modules/hls.js/dist/hls.min.js') });
  const ms = await page.evaluate(async (url) => {
    const video = document.createElement('video');
    video.muted = true;
    document.body.append(video);
    const start = performance.now();
    const hls = new Hls({ enableWorker: false, liveSyncDurationCount: 3, liveMaxLatencyDurationCount: 6 });
    hls.on(Hls.Events.MANIFEST_PARSED, () => video.play().catch(() => {}));
    hls.loadSource(url);
    hls.attachMedia(video);
    await new Promise((done) => video.requestVideoFrameCallback(done));
    return performance.now() - start;
  }, `/hls/${path}/index.m3u8`);
  await context.close();
  return ms;
}

async function bareWebRtc(session, path) {
  const context = await browser.newContext({ ignoreHTTPSErrors: true, permissions: ['camera', 'microphone'] });
  const page = await context.newPage();
  await page.goto(`${base}/__sim/health`);
  const ms = await page.evaluate(async ([token, path]) => {
    const video = document.createElement('video');
    video.muted = true;
    document.body.append(video);
    const start = performance.now();
    const pc = new RTCPeerConnection({ iceServers: [] });
    pc.addTransceiver('video', { direction: 'recvonly' });
    pc.addTransceiver('audio', { direction: 'recvonly' });
    const stream = new MediaStream();
    pc.ontrack = (e) => {
      stream.addTrack(e.track);
      video.srcObject = stream;
      video.play().catch(() => {});
    };
    await pc.setLocalDescription(await pc.createOffer());
    await new Promise((done) => {
      if (pc.iceGatheringState === 'complete') return done();
      pc.onicegatheringstatechange = () => pc.iceGatheringState === 'complete' && done();
      setTimeout(done, 1500);
    });
    const answer = await (await fetch('/v1/live/webrtc', {
      method: 'POST', headers: { authorization: `Bearer ${token}`, 'content-type': 'application/json' },
      body: JSON.stringify({ path, sdp: pc.localDescription.sdp }),
    })).json();
    await pc.setRemoteDescription({ type: 'answer', sdp: answer.sdp });
    await new Promise((done) => video.requestVideoFrameCallback(done));
    const took = performance.now() - start;
    pc.close();
    await fetch(`/v1/live/webrtc/${answer.id}`, { method: 'DELETE', headers: { authorization: `Bearer ${token}` } });
    return took;
  }, [JSON.parse(session).token, path]);
  await context.close();
  return ms;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
async function rounds(run) {
  const times = [];
  for (let i = 0; i < ROUNDS; i++) times.push(await run());
  return `median ${median(times).toFixed(0)} ms (fastest ${Math.min(...times).toFixed(0)}, slowest ${Math.max(...times).toFixed(0)}, ${ROUNDS} fresh pages)`;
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
      if (readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(TAG)) tagged.add(pid);
    } catch {}
  }
  const ours = (pid) => { for (let p = pid; p && p !== '0'; p = parent.get(p)) if (tagged.has(p)) return true; return false; };
  return procs.filter(ours);
}
function usage() {
  const tick = Number(execFileSync('getconf', ['CLK_TCK']).toString());
  let cpu = 0;
  let rss = 0;
  for (const pid of browserProcesses()) {
    try {
      const f = readFileSync(`/proc/${pid}/stat`, 'utf8').slice(readFileSync(`/proc/${pid}/stat`, 'utf8').lastIndexOf(')') + 2).split(' ');
      cpu += (Number(f[11]) + Number(f[12])) / tick;
      rss += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0) * 1024;
    } catch {}
  }
  return { cpu, rss };
}

try {
  const session = await login();
  console.log(`console tile over HLS, first on the page (its WebRTC offer refused first): ${await rounds(() => consoleTile(session, 'cam-front'))}`);
  console.log(`console tile over HLS, shown again on the page: ${await rounds(() => consoleTile(session, 'cam-front', true))}`);
  console.log(`bare hls.js page:      ${await rounds(() => bareHls('front_door'))}`);
  if (privateNetwork) {
    await control('POST', '/__sim/live', { webrtc: 'real' });
    console.log(`console tile over WebRTC: ${await rounds(() => consoleTile(session, 'cam-front'))}`);
    console.log(`console tile over WebRTC, shown again on the page: ${await rounds(() => consoleTile(session, 'cam-front', true))}`);
    console.log(`bare RTCPeerConnection:   ${await rounds(() => bareWebRtc(session, 'front_door'))}`);
    await control('POST', '/__sim/live', { webrtc: 'missing' });
  }

  const { items: cams } = await control('POST', '/__sim/live', { cameras: 16 }).then(async () =>
    (await fetch(`${base}/v1/cameras?page=0&items_per_page=200`, { headers: { authorization: `Bearer ${JSON.parse(session).token}` } })).json());
  const ids = cams.filter((c) => c.runtime?.available !== false).slice(0, 16).map((c) => c.id);
  const context = await browser.newContext({ ignoreHTTPSErrors: true, viewport: { width: 1600, height: 900 } });
  await context.addInitScript(([stored, layout]) => {
    localStorage.setItem('torvena.session', stored);
    localStorage.setItem('torvena.live.layout', layout);
  }, [session, JSON.stringify(ids)]);
  const page = await context.newPage();
  await page.goto(`${base}/#/live`);
  await page.waitForFunction((n) => [...document.querySelectorAll('video')].filter((v) => v.readyState >= 2).length >= n, ids.length, { timeout: 120_000 });
  const before = usage();
  const frames0 = await page.evaluate(() => [...document.querySelectorAll('video')].map((v) => v.getVideoPlaybackQuality().totalVideoFrames));
  await new Promise((done) => setTimeout(done, GRID_SECONDS * 1000));
  const after = usage();
  const frames1 = await page.evaluate(() => [...document.querySelectorAll('video')].map((v) => v.getVideoPlaybackQuality().totalVideoFrames));
  const frames = frames1.reduce((s, f, i) => s + f - (frames0[i] ?? 0), 0);
  console.log(`16-tile grid of _sub streams, ${GRID_SECONDS} s: ${ids.length} tiles, browser CPU ${(after.cpu - before.cpu).toFixed(1)} s ` +
    `(${((100 * (after.cpu - before.cpu)) / GRID_SECONDS).toFixed(0)} % of one core), resident memory ${(after.rss / 1e6).toFixed(0)} MB, ` +
    `${(frames / GRID_SECONDS).toFixed(0)} frames/s shown in all`);
  await context.close();
} finally {
  await browser.close();
  sim.kill();
}
