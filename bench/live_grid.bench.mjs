// Sixteen live tiles in Debian's Chromium against the recorder simulator: the
// console's Live grid of 16 cameras (their `_sub` streams) against a bare page
// playing the same 16 streams in a 4 × 4 grid of video elements, over HLS
// (hls.js; the console's offers refused first, and a bare page doing those
// steps too) and over WebRTC. Each case runs in a browser of its own, the cases
// interleaved round by round; for each: the time from the first video element
// to the last tile's first frame, then over 60 s the CPU seconds of all the
// browser's processes, their resident memory at the end, and the frames shown
// and dropped.
//   unshare -n sh -c 'ip link set lo up; exec node bench/live_grid.bench.mjs [--rounds 2] [--seconds 60] [--trace]'
// (as root, after ./test.sh or scripts/setup.sh; --console <dir> serves another built console). Outside a private network
// namespace only the HLS cases without offers run. --trace prints, for each grid, when its tiles' requests
// were asked and answered, in ms from the first video element (the earliest and latest of each kind).
import { join } from 'node:path';
import { firstFrames, interleaved, launch, load, median, option, privateNetwork, root, signedIn, startSimulator, usage, videoProbe } from './live_common.mjs';

const ROUNDS = Number(option('rounds', 2));
const SECONDS = Number(option('seconds', 60));
const TILES = 16;
// The build of the library the console carries.
const HLS_SCRIPT = join(root, 'node_modules/hls.js/dist/hls.light.min.js');
const VIEWPORT = { width: 1600, height: 900 };
const TRACE = process.argv.includes('--trace');

// Notes, for --trace, each peer connection's steps up to its offer.
function peerProbe() {
  const peers = (window.__peers = []);
  const Peer = window.RTCPeerConnection;
  window.RTCPeerConnection = function (...args) {
    const at = { made: performance.now() };
    peers.push(at);
    const pc = new Peer(...args);
    pc.addEventListener('icegatheringstatechange', () => pc.iceGatheringState === 'complete' && (at.gathered = performance.now()));
    const offer = pc.createOffer.bind(pc);
    pc.createOffer = (...a) => offer(...a).then((o) => ((at.offer = performance.now()), o));
    const local = pc.setLocalDescription.bind(pc);
    pc.setLocalDescription = (...a) => local(...a).then((r) => ((at.local = performance.now()), r));
    return pc;
  };
  window.RTCPeerConnection.prototype = Peer.prototype;
}

/** The earliest and latest ask and answer of each kind of request the tiles wait for. */
function requestSpans(page) {
  return page.evaluate(() => {
    const made = Math.min(...window.__videos.map((v) => v.made));
    const kinds = [['offers', /\/v1\/live\/webrtc$/], ['capabilities', /\/capabilities$/], ['health', /\/v1\/cameras\/[^/]+\/health/],
      ['playlists', /\.m3u8$/], ['first segments', /\.m4s$/]];
    const entries = performance.getEntriesByType('resource');
    const out = [];
    const span = (xs) => (xs.length ? `${Math.min(...xs).toFixed(0)}–${Math.max(...xs).toFixed(0)}` : 'none');
    for (const step of ['made', 'offer', 'local', 'gathered'])
      if (window.__peers.length) out.push(`peers ${step} ${span(window.__peers.filter((p) => p[step]).map((p) => p[step] - made))}`);
    for (const [name, test] of kinds) {
      const list = entries.filter((e) => test.test(new URL(e.name).pathname));
      if (!list.length) continue;
      const at = (xs) => `${Math.min(...xs).toFixed(0)}–${Math.max(...xs).toFixed(0)}`;
      out.push(`${list.length} ${name} asked ${at(list.map((e) => e.startTime - made))}, in ${at(list.map((e) => e.responseEnd - made))}`);
    }
    const frames = window.__videos.map((v) => v.frame - made);
    out.push(`first frames ${Math.min(...frames).toFixed(0)}–${Math.max(...frames).toFixed(0)}`);
    return out.join('; ');
  });
}

const sim = await startSimulator();
const { base, control } = sim;
const session = await signedIn(base);
await control('POST', '/__sim/live', { cameras: TILES });
const listed = await (await fetch(`${base}/v1/cameras?page=0&items_per_page=200`, { headers: { authorization: `Bearer ${session.token}` } })).json();
const cameras = listed.items.filter((c) => c.runtime?.available !== false).slice(0, TILES);
const ids = cameras.map((c) => c.id);
const paths = cameras.map((c) => `${c.name}_sub`);

async function released() {
  for (let i = 0; i < 200 && (await control('GET', '/__sim/live')).open?.length; i++) await new Promise((r) => setTimeout(r, 50));
}

// Inside the bare page: a 4 × 4 grid of cropped pictures, each started at once.
function bareGrid([token, paths, road]) {
  document.body.style.cssText = 'margin:0;background:#000';
  const grid = document.createElement('div');
  grid.style.cssText = 'position:fixed;inset:0;display:grid;gap:2px;grid-template:repeat(4,minmax(0,1fr))/repeat(4,minmax(0,1fr))';
  document.body.append(grid);
  const offer = async (pc, path) => {
    pc.addTransceiver('video', { direction: 'recvonly' });
    pc.addTransceiver('audio', { direction: 'recvonly' });
    await pc.setLocalDescription(await pc.createOffer());
    await new Promise((done) => {
      if (pc.iceGatheringState === 'complete') return done();
      pc.addEventListener('icegatheringstatechange', () => pc.iceGatheringState === 'complete' && done());
      setTimeout(done, 1500);
    });
    return fetch('/v1/live/webrtc', {
      method: 'POST',
      headers: { authorization: `Bearer ${token}`, 'content-type': 'application/json' },
      body: JSON.stringify({ path, sdp: pc.localDescription.sdp }),
    });
  };
  const hls = (video, path) => {
    const player = new Hls({ enableWorker: false, liveSyncDurationCount: 3, liveMaxLatencyDurationCount: 6 });
    player.on(Hls.Events.MANIFEST_PARSED, () => video.play().catch(() => {}));
    player.loadSource(`/hls/${path}/index.m3u8`);
    player.attachMedia(video);
  };
  window.__release = [];
  for (const path of paths) {
    const video = document.createElement('video');
    video.muted = true;
    video.autoplay = true;
    video.playsInline = true;
    video.style.cssText = 'width:100%;height:100%;object-fit:cover;background:#000;min-width:0;min-height:0';
    grid.append(video);
    if (road === 'hls') {
      hls(video, path);
    } else if (road === 'refused') {
      const pc = new RTCPeerConnection({ iceServers: [] });
      offer(pc, path).then(() => (pc.close(), hls(video, path)));
    } else {
      const pc = new RTCPeerConnection({ iceServers: [] });
      const stream = new MediaStream();
      pc.ontrack = (e) => {
        stream.addTrack(e.track);
        video.srcObject = stream;
        video.play().catch(() => {});
      };
      offer(pc, path)
        .then((r) => r.json())
        .then(async (answer) => {
          window.__release.push(() => fetch(`/v1/live/webrtc/${answer.id}`, { method: 'DELETE', headers: { authorization: `Bearer ${token}` } }));
          await pc.setRemoteDescription({ type: 'answer', sdp: answer.sdp });
        });
    }
  }
}

const quality = (page) =>
  page.evaluate(() => [...document.querySelectorAll('video')].map((v) => {
    const q = v.getVideoPlaybackQuality();
    return [q.totalVideoFrames, q.droppedVideoFrames];
  }));

/** One grid in a browser of its own: time until all play, then what SECONDS of playing cost. */
async function grid(kind, road) {
  await control('POST', '/__sim/live', { webrtc: road === 'webrtc' ? 'real' : 'missing' });
  const loadAtStart = load();
  const browser = await launch();
  try {
    const context = await browser.newContext({ ignoreHTTPSErrors: true, viewport: VIEWPORT, permissions: ['camera', 'microphone'] });
    await context.addInitScript(videoProbe);
    if (TRACE) await context.addInitScript(peerProbe);
    const page = await context.newPage();
    if (kind === 'console') {
      await context.addInitScript(([stored, layout]) => {
        localStorage.setItem('torvena.session', stored);
        localStorage.setItem('torvena.live.layout', layout);
      }, [session.stored, JSON.stringify(ids)]);
      await page.goto(`${base}/#/live`);
    } else {
      await page.goto(`${base}/__sim/health`);
      if (road !== 'webrtc') await page.addScriptTag({ path: HLS_SCRIPT });
      await page.evaluate(bareGrid, [session.token, paths, road]);
    }
    const { made, frame } = await firstFrames(page, TILES, 120_000);
    if (TRACE) console.log(`  ${kind}, ${road}: ${await requestSpans(page)}`);
    const before = usage();
    const q0 = await quality(page);
    await new Promise((done) => setTimeout(done, SECONDS * 1000));
    const after = usage();
    const q1 = await quality(page);
    const delta = (i) => q1.reduce((s, q, t) => s + q[i] - (q0[t]?.[i] ?? 0), 0) / SECONDS;
    if (kind === 'console') await page.evaluate(() => (location.hash = '#/playback'));
    else await page.evaluate(() => Promise.all(window.__release.map((f) => f())));
    await released();
    await context.close();
    return { allPlay: frame - made, cpu: after.cpu - before.cpu, rss: after.rss / 1e6, shown: delta(0), dropped: delta(1), load: loadAtStart };
  } finally {
    await browser.close();
  }
}

const cases = [
  ['console, HLS (offers refused)', () => grid('console', 'refused')],
  ['bare page, hls.js', () => grid('bare', 'hls')],
];
if (privateNetwork) {
  cases.push(
    ['bare page, offers refused then hls.js', () => grid('bare', 'refused')],
    ['console, WebRTC', () => grid('console', 'webrtc')],
    ['bare page, WebRTC', () => grid('bare', 'webrtc')],
  );
}

// --only <words> keeps the cases whose names hold them (for a quick look or a trace; the ratios need every case).
const only = option('only', null);
if (only) cases.splice(0, cases.length, ...cases.filter(([name]) => name.includes(only)));

try {
  const results = await interleaved(cases, ROUNDS);
  console.log(`${TILES} tiles, ${SECONDS} s each, ${ROUNDS} rounds, medians`);
  const row = (name) => {
    const r = results.get(name);
    const m = (k) => median(r.map((x) => x[k]));
    return { allPlay: m('allPlay'), cpu: m('cpu'), rss: m('rss'), shown: m('shown'), dropped: m('dropped'), loads: r.map((x) => x.load).join(' / ') };
  };
  for (const [name] of cases) {
    const r = row(name);
    console.log(`${name}: all playing after ${r.allPlay.toFixed(0)} ms; CPU ${r.cpu.toFixed(1)} s; resident ${r.rss.toFixed(0)} MB; ` +
      `${r.shown.toFixed(0)} frames/s shown, ${r.dropped.toFixed(2)} dropped (load at starts ${r.loads})`);
  }
  const ratio = (a, b) => {
    const x = row(a);
    const y = row(b);
    return `all playing ${(x.allPlay / y.allPlay).toFixed(2)}×, CPU ${(x.cpu / y.cpu).toFixed(2)}×, resident ${(x.rss / y.rss).toFixed(2)}×, ` +
      `dropped ${x.dropped.toFixed(2)} against ${y.dropped.toFixed(2)} a second`;
  };
  if (!only) console.log(`console HLS against bare hls.js: ${ratio('console, HLS (offers refused)', 'bare page, hls.js')}`);
  if (privateNetwork && !only) {
    console.log(`console HLS against the same steps: ${ratio('console, HLS (offers refused)', 'bare page, offers refused then hls.js')}`);
    console.log(`console WebRTC against the bare page: ${ratio('console, WebRTC', 'bare page, WebRTC')}`);
  }
} finally {
  sim.stop();
}
