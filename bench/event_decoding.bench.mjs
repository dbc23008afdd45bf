// Decoding a page of events: the core module (body text in, the console's
// events out as the page gets them) against the browser's own JSON.parse
// plus a JS mapping of the same fields, side by side in one Node process.
// The machine is shared, so only the ratio of the medians holds.
// Run after a build:  node bench/event_decoding.bench.mjs [another-core.wasm ...]
// Further modules (an older build, say) are measured in the same rounds.
import { readFileSync, statSync } from 'node:fs';
import { mapEvent } from './consoleEvents.mjs';

const enc = new TextEncoder();
const dec = new TextDecoder();
const session = JSON.stringify({ token: 't', expires_at_ms: 1.7e12, username: 'u', is_admin: false, must_change_password: false });

// A busy page: every event has two steps, an assistant block and a recognised face.
const event = (i) => ({
  id: `e${i}`, camera_id: 'front door', type_id: 'smart_motion_human', occurred_at: '2023-11-14T22:13:20.250Z',
  severity: 'info', source: 'ai', label: ' person ', reports: 2, payload: { note: ' x ' },
  thumbnail_url: `/v1/events/e${i}/thumbnail`, clip_id: null,
  steps: [{ at: '2023-11-14T22:13:21Z', by: 'detector', label: 'person', score: 0.93 },
          { at: '2023-11-14T22:13:22Z', by: 'assistant', title: ' Visitor ', count: 2 }],
  assistant: { task: 'triage', summary: ' A person at the door ', score: 3 },
  recognised: { faces: [{ box: [0.1, 0.2, 0.3, 0.4], match: 'known', name: 'Ann', similarity: 0.8 }] },
});
const page = (n) => JSON.stringify({ items: Array.from({ length: n }, (_, i) => event(i)) });

// What the console does with an events answer: text in, parse of the text out.
async function moduleDecoder(path) {
  const stub = new Proxy({}, { get: () => () => 52 });
  const { instance } = await WebAssembly.instantiate(readFileSync(path), { wasi_snapshot_preview1: stub });
  const x = instance.exports;
  x._initialize();
  const put = (text) => {
    const bytes = enc.encode(text);
    const ptr = x.core_alloc(bytes.length);
    new Uint8Array(x.memory.buffer, ptr, bytes.length).set(bytes);
    return [ptr, bytes.length];
  };
  const [sp, sl] = put(session);
  const handle = x.client_new(sp, sl);
  x.core_free(sp);
  // `phases`, when given, gets the time of each step: the texts copied in,
  // the module's call, the answer's bytes made a string, and its parse.
  return (body, phases) => {
    const t0 = performance.now();
    const [cp, cl] = put('{"call":"events","limit":500}');
    const [bp, bl] = put(body);
    const t1 = performance.now();
    const out = x.client_response(handle, cp, cl, 200, bp, bl);
    const t2 = performance.now();
    const text = dec.decode(new Uint8Array(x.memory.buffer, out, x.core_out_len()));
    x.core_free(cp);
    x.core_free(bp);
    const t3 = performance.now();
    const data = JSON.parse(text).ok.data;
    if (phases) {
      for (const [k, v] of [['in', t1 - t0], ['call', t2 - t1], ['string', t3 - t2], ['parse', performance.now() - t3]]) (phases[k] ??= []).push(v);
      phases.answer_bytes = text.length;
    }
    return data;
  };
}

// ------------------------------------------------ the same mapping in JS
const viaJs = (body) => (JSON.parse(body).items ?? []).map(mapEvent);

// ------------------------------------------------ side by side
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
function timeOf(fn, body, runs) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    fn(body);
    times.push(performance.now() - start);
  }
  return median(times);
}

const modules = [new URL('../ui/src/core/generated/core.wasm', import.meta.url).pathname, ...process.argv.slice(2)];
const decoders = [];
for (const path of modules) {
  decoders.push(await moduleDecoder(path));
  console.log(`${path}: ${statSync(path).size} bytes`);
}
for (const [n, runs] of [[500, 300], [10000, 30]]) {
  const body = page(n);
  const sides = [...decoders, viaJs];
  for (const side of sides) if (side(body).length !== n) throw new Error(`expected ${n} events`);
  for (let i = 0; i < 10; i++) for (const side of sides) side(body);
  // Interleaved rounds, so a busy moment of the machine falls on every side alike.
  const rounds = sides.map(() => []);
  for (let round = 0; round < 5; round++) sides.forEach((side, i) => rounds[i].push(timeOf(side, body, runs / 5)));
  const js = median(rounds[sides.length - 1]);
  console.log(`${n} events (${(body.length / 1024).toFixed(0)} kB): JSON.parse + mapping ${js.toFixed(2)} ms (${((js * 1000) / n).toFixed(1)} us per event)`);
  modules.forEach((path, i) => {
    const m = median(rounds[i]);
    console.log(`  ${path}: ${m.toFixed(2)} ms, ${(m / js).toFixed(2)}x (${((m * 1000) / n).toFixed(1)} us per event)`);
  });
  // Where the first module's time goes, step by step.
  const phases = {};
  for (let i = 0; i < runs / 3; i++) decoders[0](body, phases);
  const steps = ['in', 'call', 'string', 'parse'].map((k) => `${k} ${median(phases[k]).toFixed(2)} ms`).join(', ');
  console.log(`  steps of the first: ${steps} (answer ${(phases.answer_bytes / 1024).toFixed(0)} kB)`);
  // What a module answering in no time at all would still cost: its texts in, the answer made a string and
  // parsed again, as the boundary's JSON text asks.
  const floor = median(phases.in) + median(phases.string) + median(phases.parse);
  console.log(`  without the call itself: ${floor.toFixed(2)} ms, ${(floor / js).toFixed(2)}x`);
}
