// The recorder simulator for tests: a recorder's HTTPS origin on 127.0.0.1,
// and optionally its socket for the manager on this computer.
//
//   node dist/main.js --port 8443 --console ../../ui-dist [--local-socket /run/torvena/manager.sock]
//
// --port 0 picks a free port. The first line on standard output names the
// port and the certificate's fingerprint ("127.0.0.1:PORT fingerprint HEX"),
// then " local-socket PATH" when there is a local socket; it is printed once
// both sides listen.
//
// The local socket serves GET /local/v1/status and POST /local/v1/sign-in.
// The tokens its sign-in grants are what /v1/health, /v1/storage/forecast
// and /v1/recorder/diagnostics-bundle want as a bearer token.
//
// Routes under /__sim/ are for tests:
//   GET  /__sim/health        {"ok":true,"fingerprint":...}
//   POST /__sim/script        {"rules":[Rule...]}  scripted answers, first match wins
//   DELETE /__sim/script      forget the rules and the request log
//   GET  /__sim/requests      the requests received outside /__sim/
//   POST /__sim/local-script  {"rules":[LocalRule...]}  the same for the local socket
//   DELETE /__sim/local-script
//   GET  /__sim/local-requests  the requests received on the local socket
//   POST /__sim/recorder      {"cameras_total"?:N,"volumes"?:[...]}  what health and forecast report
//   POST /__sim/certificate   switch to a new certificate; answers its fingerprint
//   any  /__sim/echo          the request as received, as JSON
//   POST /__sim/events        push an event to the list and the event streams
import type { IncomingMessage, Server, ServerResponse } from 'node:http';
import { createServer } from 'node:https';
import { rmSync } from 'node:fs';
import { resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { serveConsole } from './console.js';
import { answer, rawHeaders, Script, type Match } from './control.js';
import { serveLocal, type LocalRule } from './local_side.js';
import { makeRecorder, sendJson, serveRecorderApi } from './recorder_api.js';
import { makeIdentity } from './tls.js';
import { SimRecorder } from './recorder/recorder.js';
import { PlaybackRoutes } from './routes/playback.js';

const { values } = parseArgs({
  options: {
    port: { type: 'string', default: '8443' },
    console: { type: 'string', default: '../../ui-dist' },
    'recorder-id': { type: 'string', default: 'sim-recorder' },
    version: { type: 'string', default: '1.35.0' },
    'setup-required': { type: 'boolean', default: false },
    'local-socket': { type: 'string' },
  },
});

let identity = makeIdentity();
const consoleRoot = resolve(values.console!);
const script = new Script();
const localScript = new Script<LocalRule>();
const simRecorder = new SimRecorder(values['recorder-id']!);
const playback = new PlaybackRoutes((token) => simRecorder.knows(token));
const recorder = makeRecorder({
  recorder_id: values['recorder-id']!,
  version: values.version!,
  setup_required: values['setup-required']!,
});

async function readBody(req: IncomingMessage): Promise<Buffer> {
  const pieces: Buffer[] = [];
  for await (const piece of req) pieces.push(piece as Buffer);
  return Buffer.concat(pieces);
}

/** The control routes of one script: its rules and its request log. */
function scriptRoute<R extends Match>(
  target: Script<R>,
  rulesPath: string,
  logPath: string,
  method: string,
  path: string,
  body: Buffer,
  res: ServerResponse,
): boolean {
  if (path === logPath && method === 'GET') sendJson(res, 200, target.log);
  else if (path === rulesPath && method === 'POST') {
    target.add((JSON.parse(body.toString('utf8')) as { rules: R[] }).rules);
    sendJson(res, 200, { ok: true });
  } else if (path === rulesPath && method === 'DELETE') {
    target.clear();
    sendJson(res, 200, { ok: true });
  } else return false;
  return true;
}

async function control(method: string, path: string, req: IncomingMessage, body: Buffer, res: ServerResponse) {
  if (path === '/__sim/health') return sendJson(res, 200, { ok: true, fingerprint: identity.fingerprint });
  if (path === '/__sim/echo')
    return sendJson(res, 200, { method, url: req.url, headers: rawHeaders(req), body_b64: body.toString('base64') });
  if (scriptRoute(script, '/__sim/script', '/__sim/requests', method, path, body, res)) return;
  if (scriptRoute(localScript, '/__sim/local-script', '/__sim/local-requests', method, path, body, res)) return;
  if (path === '/__sim/recorder' && method === 'POST') {
    const changes = JSON.parse(body.toString('utf8')) as { cameras_total?: number; volumes?: unknown[] };
    if (changes.cameras_total !== undefined) recorder.cameras_total = changes.cameras_total;
    if (changes.volumes !== undefined) recorder.volumes = changes.volumes;
    return sendJson(res, 200, { cameras_total: recorder.cameras_total, volumes: recorder.volumes });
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
  if (playback.control(method, path, body, res)) return;
  if (path.startsWith('/__sim/')) return control(method, path, req, body, res);
  script.log.push({ method, url: req.url ?? '', headers: rawHeaders(req), body_b64: body.toString('base64') });
  const rule = script.take(method, path);
  if (rule) return answer(rule, req, res);
  if (serveRecorderApi(recorder, method, path, req, res)) return;
  if (playback.serve(method, new URL(req.url ?? '/', 'https://sim'), req, res)) return;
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

function httpsPort(): number {
  const address = server.address();
  return typeof address === 'object' && address ? address.port : Number(values.port);
}

const localSocket = values['local-socket'];
let local: Server | undefined;

async function start(): Promise<void> {
  await new Promise<void>((listening, failed) => {
    server.once('error', failed);
    server.listen(Number(values.port), '127.0.0.1', listening);
  });
  let line = `recorder-sim on https://127.0.0.1:${httpsPort()} fingerprint ${identity.fingerprint}`;
  if (localSocket !== undefined) {
    const https = { port: httpsPort, fingerprint: () => identity.fingerprint };
    local = await serveLocal(localSocket, recorder, https, localScript);
    line += ` local-socket ${localSocket}`;
  }
  console.log(line);
}

start().catch((error: unknown) => {
  console.log(`recorder-sim failed to start: ${String(error)}`);
  process.exit(1);
});

for (const signal of ['SIGINT', 'SIGTERM'] as const)
  process.on(signal, () => {
    server.closeAllConnections();
    local?.closeAllConnections();
    local?.close();
    if (local && localSocket !== undefined) rmSync(localSocket, { force: true });
    server.close(() => process.exit(0));
  });
