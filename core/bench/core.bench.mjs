// The built core module in Node: its size, the time to decode a page of 500
// events and hand the answer back as text (the page's whole round trip), and
// the time to build and query a coverage timeline of 100,000 ranges.
// Run after a build:  node core/bench/core.bench.mjs
import { readFileSync, statSync } from 'node:fs';

const wasmPath = new URL('../../ui/src/core/generated/core.wasm', import.meta.url);
const stub = new Proxy({}, { get: () => () => 52 });
const { instance } = await WebAssembly.instantiate(readFileSync(wasmPath), { wasi_snapshot_preview1: stub });
const x = instance.exports;
x._initialize();
const enc = new TextEncoder();
const dec = new TextDecoder();

function put(text) {
  const bytes = enc.encode(text);
  const ptr = x.core_alloc(bytes.length);
  new Uint8Array(x.memory.buffer, ptr, bytes.length).set(bytes);
  return [ptr, bytes.length];
}

const event = (i) => ({
  id: `e${i}`, camera_id: 'front door', type_id: 'smart_motion_human', occurred_at: '2023-11-14T22:13:20.250Z',
  severity: 'info', source: 'ai', label: ' person ', reports: 2, payload: { note: ' x ' },
  steps: [{ at: '2023-11-14T22:13:21Z', by: 'detector', label: 'person', score: 0.93 },
          { at: '2023-11-14T22:13:22Z', by: 'assistant', title: ' Visitor ', count: 2 }],
  assistant: { task: 'triage', summary: ' A person at the door ', score: 3 },
  recognised: { faces: [{ box: [0.1, 0.2, 0.3, 0.4], match: 'known', name: 'Ann', similarity: 0.8 }] },
});
const body = JSON.stringify({ items: Array.from({ length: 500 }, (_, i) => event(i)) });
const session = JSON.stringify({ token: 't', expires_at_ms: 1.7e12, username: 'u', is_admin: false, must_change_password: false });
const [sp, sl] = put(session);
const handle = x.client_new(sp, sl);
x.core_free(sp);

function once() {
  const [cp, cl] = put('{"call":"events","limit":500}');
  const [bp, bl] = put(body);
  const out = x.client_response(handle, cp, cl, 200, bp, bl);
  const text = dec.decode(new Uint8Array(x.memory.buffer, out, x.core_out_len()));
  x.core_free(cp);
  x.core_free(bp);
  return JSON.parse(text).ok.data.length;
}

for (let i = 0; i < 20; i++) once();
const runs = 200;
const start = performance.now();
for (let i = 0; i < runs; i++) if (once() !== 500) throw new Error('expected 500 events');
const ms = (performance.now() - start) / runs;
console.log(`core.wasm: ${statSync(wasmPath).size} bytes`);
console.log(`decode 500 events in Node (with JSON.parse of the answer): ${ms.toFixed(2)} ms per page (${runs} runs)`);

const ranges = JSON.stringify(
  Array.from({ length: 100000 }, (_, i) => ({ start_ms: 1.7e12 + i * 65000, end_ms: 1.7e12 + i * 65000 + 60000 })),
);
let built = performance.now();
const [rp, rl] = put(ranges);
const timeline = x.timeline_new(rp, rl);
x.core_free(rp);
built = performance.now() - built;
const queries = 100000;
let t = 1.7e12;
const q0 = performance.now();
for (let i = 0; i < queries; i++) {
  t = t + 7919 > 1.7e12 + 100000 * 65000 ? 1.7e12 : t + 7919;
  x.timeline_is_recorded(timeline, t, t);
  x.timeline_next_start_after(timeline, t);
  x.timeline_prev_end_before(timeline, t);
  dec.decode(new Uint8Array(x.memory.buffer, x.timeline_clip(timeline, t, t + 3600000), x.core_out_len()));
}
const perQuery = ((performance.now() - q0) / queries) * 1000;
console.log(`timeline of 100,000 ranges: built from JSON in ${built.toFixed(1)} ms; four queries (covered, next, previous, one-hour clip as text) in ${perQuery.toFixed(2)} us`);
