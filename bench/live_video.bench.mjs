// The first live frame in Debian's Chromium against the recorder simulator,
// each case in a fresh page, the cases interleaved round by round:
//  - over HLS after a refused WebRTC offer: the console's tile, a bare page
//    doing the same steps (an offer with its candidates, the recorder's 404,
//    then hls.js), and plain hls.js on the same playlist;
//  - over WebRTC: the console's tile and a bare receive-only RTCPeerConnection
//    page on the same kind of answer;
//  - the bytes a signed-in start fetches from navigation to the live screen's
//    first frame.
// WebRTC needs a network namespace of its own with loopback allowed in peer
// connections; run it as root:
//   unshare -n sh -c 'ip link set lo up; exec node bench/live_video.bench.mjs [--rounds 10] [--trace]'
// (after ./test.sh or scripts/setup.sh, which build the console and simulator; --console <dir> serves
// another built console, a copy say, so a build may go on meanwhile).
// --trace prints, for each console and same-steps round, when each step
// happened, in ms from the video element's creation.
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { consoleDir, firstFrames, interleaved, launch, load, median, option, privateNetwork, root, signedIn, startSimulator, videoProbe } from './live_common.mjs';

const ROUNDS = Number(option('rounds', 10));
const TRACE = process.argv.includes('--trace');
// The bare pages that have the library from the start load this build of it, the one the console carries.
const HLS_SCRIPT = join(root, 'node_modules/hls.js/dist/hls.light.min.js');
// The console's own chunk of the library, for the bare page that fetches it once its offer is refused.
const HLS_CHUNK = `/assets/${readdirSync(join(consoleDir, 'assets')).find((name) => /^hls[.-].*\.js$/.test(name))}`;

if (!privateNetwork) {
  console.log('Not in a private network namespace: WebRTC gathers no candidates here, so only plain hls.js and the bytes run (see the header).');
}

const sim = await startSimulator();
const { base, control } = sim;
const browser = await launch();
const session = await signedIn(base);
const loadSeen = [];

// Notes the WebRTC steps and the media source's first append, for --trace.
function stepProbe() {
  const at = (window.__steps = {});
  const mark = (name) => (at[name] ??= performance.now());
  const Peer = window.RTCPeerConnection;
  if (Peer) {
    window.RTCPeerConnection = function (...args) {
      mark('peer made');
      const pc = new Peer(...args);
      pc.addEventListener('icegatheringstatechange', () => pc.iceGatheringState === 'complete' && mark('candidates gathered'));
      const offer = pc.createOffer.bind(pc);
      pc.createOffer = (...a) => offer(...a).then((o) => (mark('offer made'), o));
      const local = pc.setLocalDescription.bind(pc);
      pc.setLocalDescription = (...a) => local(...a).then((r) => (mark('local set'), r));
      return pc;
    };
    window.RTCPeerConnection.prototype = Peer.prototype;
  }
  const append = SourceBuffer.prototype.appendBuffer;
  SourceBuffer.prototype.appendBuffer = function (...args) {
    mark('first append');
    return append.apply(this, args);
  };
}

/** Each step of the page, in ms from the first video's creation. */
async function steps(page) {
  return page.evaluate(() => {
    const made = window.__videos[0].made;
    const out = {};
    for (const [name, t] of Object.entries(window.__steps ?? {})) out[name] = t - made;
    const entries = performance.getEntriesByType('resource');
    const resource = (test, name) => {
      const e = entries.find((r) => test(r.name));
      if (!e) return;
      out[`${name} asked`] = e.startTime - made;
      out[`${name} in`] = e.responseEnd - made;
      // Requests of the page still open when this one was asked: with six connections a host, they may hold it up.
      const open = entries.filter((o) => o !== e && o.startTime <= e.startTime && o.responseEnd > e.startTime).length;
      if (open > 0) out[`${name} asked beside ${open} open requests, sent`] = e.requestStart - made;
    };
    resource((n) => n.includes('/v1/live/webrtc'), 'offer');
    resource((n) => /\/hls[.-][^/]*\.js$/.test(n), 'hls.js');
    resource((n) => n.endsWith('.m3u8'), 'playlist');
    resource((n) => n.endsWith('init.mp4'), 'init segment');
    resource((n) => n.endsWith('.m4s'), 'first segment');
    out['first frame'] = window.__videos[0].frame - made;
    return Object.entries(out).sort((a, b) => a[1] - b[1]).map(([k, v]) => `${k} ${v.toFixed(0)}`).join(', ');
  });
}

/** Waits until the simulator holds no WebRTC session (each runs its own encoder). */
async function released() {
  for (let i = 0; i < 100 && (await control('GET', '/__sim/live')).open?.length; i++) await new Promise((r) => setTimeout(r, 50));
}

async function freshPage() {
  const context = await browser.newContext({ ignoreHTTPSErrors: true, permissions: ['camera', 'microphone'] });
  await context.addInitScript(videoProbe);
  if (TRACE) await context.addInitScript(stepProbe);
  return { context, page: await context.newPage() };
}

/** A console signed in on Live with one camera; ms from its tile's video element to the first frame, and from navigation. */
async function consoleTile(label) {
  const { context, page } = await freshPage();
  await context.addInitScript(([stored, ids]) => {
    localStorage.setItem('torvena.session', stored);
    localStorage.setItem('torvena.live.layout', ids);
  }, [session.stored, JSON.stringify(['cam-front'])]);
  await page.goto(`${base}/#/live`);
  const { made, frame } = await firstFrames(page);
  if (TRACE) console.log(`  ${label}: ${await steps(page)}`);
  // Leaving Live releases a WebRTC session, so no stream of this round runs on into the next.
  await page.evaluate(() => (location.hash = '#/playback'));
  await released();
  await context.close();
  return { ms: frame - made, fromNavigation: frame };
}

/** A bare page on the simulator's origin: `run` makes its video and plays it. */
async function barePage(label, run, arg, withHls) {
  const { context, page } = await freshPage();
  await page.goto(`${base}/__sim/health`);
  if (withHls) await page.addScriptTag({ path: HLS_SCRIPT });
  page.evaluate(run, arg).catch(() => {});
  const { made, frame } = await firstFrames(page);
  if (TRACE) console.log(`  ${label}: ${await steps(page)}`);
  await page.evaluate(() => window.__release?.());
  await released();
  await context.close();
  return { ms: frame - made };
}

// The bare pages' steps, run inside the page. Each makes its video element first, as the console's tile does.
const BARE = {
  // An offer the recorder refuses, then hls.js: the console's road, nothing else. With a chunk address the
  // library is fetched once the offer is refused, as the console does; without one it is in the page already.
  async sameSteps([token, path, chunk]) {
    const video = document.createElement('video');
    video.muted = true;
    video.autoplay = true;
    document.body.append(video);
    const pc = new RTCPeerConnection({ iceServers: [] });
    pc.addTransceiver('video', { direction: 'recvonly' });
    pc.addTransceiver('audio', { direction: 'recvonly' });
    await pc.setLocalDescription(await pc.createOffer());
    await new Promise((done) => {
      if (pc.iceGatheringState === 'complete') return done();
      pc.onicegatheringstatechange = () => pc.iceGatheringState === 'complete' && done();
      setTimeout(done, 1500);
    });
    const answer = await fetch('/v1/live/webrtc', {
      method: 'POST',
      headers: { authorization: `Bearer ${token}`, 'content-type': 'application/json' },
      body: JSON.stringify({ path, sdp: pc.localDescription.sdp }),
    });
    if (answer.ok) throw new Error('the offer was not refused');
    pc.close();
    const Hls = chunk ? (await import(chunk)).default : window.Hls;
    const hls = new Hls({ enableWorker: false, liveSyncDurationCount: 3, liveMaxLatencyDurationCount: 6 });
    hls.on(Hls.Events.MANIFEST_PARSED, () => video.play().catch(() => {}));
    hls.loadSource(`/hls/${path}/index.m3u8`);
    hls.attachMedia(video);
  },
  plainHls([, path]) {
    const video = document.createElement('video');
    video.muted = true;
    document.body.append(video);
    const hls = new Hls({ enableWorker: false, liveSyncDurationCount: 3, liveMaxLatencyDurationCount: 6 });
    hls.on(Hls.Events.MANIFEST_PARSED, () => video.play().catch(() => {}));
    hls.loadSource(`/hls/${path}/index.m3u8`);
    hls.attachMedia(video);
  },
  async webRtc([token, path]) {
    const video = document.createElement('video');
    video.muted = true;
    document.body.append(video);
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
      method: 'POST',
      headers: { authorization: `Bearer ${token}`, 'content-type': 'application/json' },
      body: JSON.stringify({ path, sdp: pc.localDescription.sdp }),
    })).json();
    await pc.setRemoteDescription({ type: 'answer', sdp: answer.sdp });
    window.__release = () => fetch(`/v1/live/webrtc/${answer.id}`, { method: 'DELETE', headers: { authorization: `Bearer ${token}` } });
  },
};

const arg = [session.token, 'front_door'];
const refusing = (run) => async () => {
  await control('POST', '/__sim/live', { webrtc: 'missing' });
  loadSeen.push(load());
  return run();
};
const answering = (run) => async () => {
  await control('POST', '/__sim/live', { webrtc: 'real' });
  return run();
};
const cases = [['plain hls.js', refusing(() => barePage('plain hls.js', BARE.plainHls, arg, true))]];
if (privateNetwork) {
  cases.unshift(
    ['console tile over HLS, its offer refused', refusing(() => consoleTile('console over HLS'))],
    ['bare page: an offer refused, then hls.js (in the page already)', refusing(() => barePage('same steps', BARE.sameSteps, arg, true))],
    ['bare page: an offer refused, then hls.js fetched', refusing(() => barePage('same steps, fetched', BARE.sameSteps, [...arg, HLS_CHUNK], false))],
  );
  cases.push(
    ['console tile over WebRTC', answering(() => consoleTile('console over WebRTC'))],
    ['bare page: RTCPeerConnection', answering(() => barePage('bare WebRTC', BARE.webRtc, arg, false))],
  );
}

/** Bytes fetched (headers and bodies as they crossed the wire) from navigation to the live screen's first frame. */
async function bytesToFirstFrame(mode) {
  await control('POST', '/__sim/live', { webrtc: mode });
  const { context, page } = await freshPage();
  await context.addInitScript(([stored, ids]) => {
    localStorage.setItem('torvena.session', stored);
    localStorage.setItem('torvena.live.layout', ids);
  }, [session.stored, JSON.stringify(['cam-front'])]);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const urls = new Map();
  const sizes = [];
  let counting = true;
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => counting && sizes.push([urls.get(e.requestId), e.encodedDataLength]));
  await page.goto(`${base}/#/live`);
  await firstFrames(page);
  counting = false;
  await page.evaluate(() => (location.hash = '#/playback'));
  await released();
  await context.close();
  const kinds = { 'script, style and module': 0, 'live video': 0, 'recorder API and the rest': 0 };
  for (const [url, n] of sizes) {
    const path = new URL(url).pathname;
    if (/\.(js|css|wasm)$/.test(path)) kinds['script, style and module'] += n;
    else if (path.startsWith('/hls/')) kinds['live video'] += n;
    else kinds['recorder API and the rest'] += n;
  }
  const total = sizes.reduce((s, [, n]) => s + n, 0);
  return `${total.toLocaleString('en-US')} bytes in ${sizes.length} requests (` +
    Object.entries(kinds).map(([k, n]) => `${k} ${n.toLocaleString('en-US')}`).join(', ') + ')';
}

// --only <words> keeps the cases whose names hold them (for a quick look; the ratios need every case);
// --only bytes measures the bytes alone (of an older build, say).
const only = option('only', null);
if (only) cases.splice(0, cases.length, ...cases.filter(([name]) => name.includes(only)));

try {
  const results = await interleaved(cases, ROUNDS);
  const of = (name) => median(results.get(name).map((r) => r.ms));
  console.log(`${ROUNDS} rounds, load average at the rounds' starts ${loadSeen[0]} … ${loadSeen.at(-1)}`);
  for (const [name] of cases) {
    const rows = results.get(name);
    const ms = rows.map((r) => r.ms);
    const nav = rows[0].fromNavigation === undefined ? '' : `; from navigation ${median(rows.map((r) => r.fromNavigation)).toFixed(0)} ms`;
    console.log(`${name}: median ${median(ms).toFixed(0)} ms (${Math.min(...ms).toFixed(0)}–${Math.max(...ms).toFixed(0)})${nav}`);
  }
  if (privateNetwork && !only) {
    const hls = of('console tile over HLS, its offer refused');
    console.log(`ratios: HLS ${(hls / of('bare page: an offer refused, then hls.js fetched')).toFixed(2)}× the same steps with the library fetched, ` +
      `${(hls / of('bare page: an offer refused, then hls.js (in the page already)')).toFixed(2)}× with it in the page already, ` +
      `${(hls / of('plain hls.js')).toFixed(2)}× plain hls.js; WebRTC ${(of('console tile over WebRTC') / of('bare page: RTCPeerConnection')).toFixed(2)}× the bare page`);
  }
  const bytes = !only || only === 'bytes';
  if (privateNetwork && bytes) console.log(`bytes to the first frame, signed in on Live, one camera over WebRTC: ${await bytesToFirstFrame('real')}`);
  if (bytes) console.log(`bytes to the first frame, signed in on Live, one camera over HLS (offer refused): ${await bytesToFirstFrame('missing')}`);
  console.log(`load average at the end ${load()}`);
} finally {
  await browser.close();
  sim.stop();
}
