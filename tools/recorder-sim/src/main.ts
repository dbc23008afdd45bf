// The recorder simulator for tests: a recorder's HTTPS origin on 127.0.0.1.
//
//   node dist/main.js --port 8443 --console ../../ui-dist
//
// --port 0 picks a free port; the first line on standard output names the
// port and the certificate's fingerprint. Routes under /__sim/ are for tests:
//   GET  /__sim/health        {"ok":true,"fingerprint":...}
//   POST /__sim/script        {"rules":[Rule...]}  scripted answers, first match wins
//   DELETE /__sim/script      forget the rules and the request log
//   GET  /__sim/requests      the requests received outside /__sim/
//   POST /__sim/certificate   switch to a new certificate; answers its fingerprint
//   any  /__sim/echo          the request as received, as JSON
//   POST /__sim/events        push an event to the list and the event streams
import { createServer } from 'node:https';
import type { IncomingMessage, ServerResponse } from 'node:http';
import { resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { serveConsole } from './console.js';
import { answer, rawHeaders, Script, type Rule } from './control.js';
import { sendJson, serveRecorderApi } from './recorder_api.js';
import { makeIdentity } from './tls.js';
import { SimRecorder } from './recorder/recorder.js';

const { values } = parseArgs({
  options: {
    port: { type: 'string', default: '8443' },
    console: { type: 'string', default: '../../ui-dist' },
    'recorder-id': { type: 'string', default: 'sim-recorder' },
    version: { type: 'string', default: '1.35.0' },
    'setup-required': { type: 'boolean', default: false },
  },
});

let identity = makeIdentity();
const consoleRoot = resolve(values.console!);
const script = new Script();
const simRecorder = new SimRecorder(values['recorder-id']!);
const recorder = {
  recorder_id: values['recorder-id']!,
  version: values.version!,
  setup_required: values['setup-required']!,
};

async function readBody(req: IncomingMessage): Promise<Buffer> {
  const pieces: Buffer[] = [];
  for await (const piece of req) pieces.push(piece as Buffer);
  return Buffer.concat(pieces);
}

async function control(method: string, path: string, req: IncomingMessage, body: Buffer, res: ServerResponse) {
  if (path === '/__sim/health') return sendJson(res, 200, { ok: true, fingerprint: identity.fingerprint });
  if (path === '/__sim/echo')
    return sendJson(res, 200, { method, url: req.url, headers: rawHeaders(req), body_b64: body.toString('base64') });
  if (path === '/__sim/requests' && method === 'GET') return sendJson(res, 200, script.log);
  if (path === '/__sim/script' && method === 'POST') {
    script.add((JSON.parse(body.toString('utf8')) as { rules: Rule[] }).rules);
    return sendJson(res, 200, { ok: true });
  }
  if (path === '/__sim/script' && method === 'DELETE') {
    script.clear();
    return sendJson(res, 200, { ok: true });
  }
  if (path === '/__sim/certificate' && method === 'POST') {
    identity = makeIdentity();
    server.setSecureContext({ key: identity.key, cert: identity.cert });
    return sendJson(res, 200, { fingerprint: identity.fingerprint });
  }
  res.writeHead(404, { 'content-type': 'text/plain' });
  res.end('no such control route');
}

async function handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
  const method = req.method ?? 'GET';
  const path = new URL(req.url ?? '/', 'https://sim').pathname;
  const body = await readBody(req);
  if (simRecorder.control(method, path, body, res)) return;
  if (path.startsWith('/__sim/')) return control(method, path, req, body, res);
  script.log.push({ method, url: req.url ?? '', headers: rawHeaders(req), body_b64: body.toString('base64') });
  const rule = script.take(method, path);
  if (rule) return answer(rule, req, res);
  if (serveRecorderApi(recorder, method, path, res)) return;
  if (simRecorder.serve(method, req, body, res)) return;
  await serveConsole(consoleRoot, req, res);
}

const server = createServer({ key: identity.key, cert: identity.cert }, (req, res) => {
  handle(req, res).catch((error: unknown) => {
    if (res.headersSent) return void res.destroy();
    res.writeHead(500, { 'content-type': 'text/plain' });
    res.end(String(error));
  });
});

server.listen(Number(values.port), '127.0.0.1', () => {
  const address = server.address();
  const port = typeof address === 'object' && address ? address.port : Number(values.port);
  console.log(`recorder-sim on https://127.0.0.1:${port} fingerprint ${identity.fingerprint}`);
});

for (const signal of ['SIGINT', 'SIGTERM'] as const)
  process.on(signal, () => {
    server.closeAllConnections();
    server.close(() => process.exit(0));
  });
