// The recorder simulator for tests: a recorder's HTTPS origin on 127.0.0.1
// serving its /v1/ interface and the built console, and optionally its
// socket for the manager on this computer. See README.md.
//
//   node dist/main.js --port 8443 --console ../../ui-dist [--local-socket PATH] [--fixtures console|manager]
//
// --port 0 picks a free port. The first line on standard output names the
// port and the certificate's fingerprint
// ("recorder-sim on https://127.0.0.1:PORT fingerprint HEX"), then
// " local-socket PATH" when there is a local socket; it is printed once both
// sides listen.
import type { IncomingMessage, Server, ServerResponse } from 'node:http';
import { createServer } from 'node:https';
import { rmSync } from 'node:fs';
import { resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { serveConsole } from './console.js';
import { serveControl } from './control_routes.js';
import { describeRequest, readRequest, sleep } from './http.js';
import { serveLocal } from './local_side.js';
import { killChildren } from './media/children.js';
import { answer, answerUpgrade, onlyDelays } from './script.js';
import { serveTalk } from './routes/talk.js';
import { Simulator } from './simulator.js';
import { makeIdentity } from './tls.js';

const { values } = parseArgs({
  options: {
    port: { type: 'string', default: '8443' },
    console: { type: 'string', default: '../../ui-dist' },
    'recorder-id': { type: 'string', default: 'sim-recorder' },
    version: { type: 'string', default: '1.35.0' },
    'setup-required': { type: 'boolean', default: false },
    'local-socket': { type: 'string' },
    fixtures: { type: 'string', default: 'console' },
  },
});

if (values.fixtures !== 'console' && values.fixtures !== 'manager') {
  console.log(`recorder-sim failed to start: --fixtures is "console" or "manager", not "${values.fixtures}"`);
  process.exit(2);
}

let identity = makeIdentity();
const consoleRoot = resolve(values.console!);
const sim = new Simulator({
  recorder_id: values['recorder-id']!,
  version: values.version!,
  setup_required: values['setup-required']!,
  fixtures: values.fixtures,
});

const control = {
  sim,
  fingerprint: () => identity.fingerprint,
  swapCertificate: () => {
    identity = makeIdentity();
    server.setSecureContext({ key: identity.key, cert: identity.cert });
    return identity.fingerprint;
  },
};

async function handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
  const asked = await readRequest(req);
  if (asked.path.startsWith('/__sim/')) return serveControl(control, asked, res);
  sim.log.add(asked);
  const rule = sim.script.take(asked);
  if (rule && onlyDelays(rule)) await sleep(rule.delay_ms!);
  else if (rule) return answer(rule, req, res);
  if (asked.path.startsWith('/v1/') || asked.path.startsWith('/hls/') || asked.path === '/playback/get')
    return sim.router.serve(asked, res, sim.state);
  await serveConsole(consoleRoot, sim.consolePage, req, res);
}

const server = createServer({ key: identity.key, cert: identity.cert }, (req, res) => {
  handle(req, res).catch((error: unknown) => {
    if (res.headersSent) return void res.destroy();
    res.writeHead(500, { 'content-type': 'text/plain' });
    res.end(String(error));
  });
});

// The talk socket is a route like any other: logged, and open to scripted answers.
serveTalk(server, () => sim.state, async (req, socket) => {
  const asked = describeRequest(req, Buffer.alloc(0));
  sim.log.add(asked);
  const rule = sim.script.take(asked);
  return rule ? answerUpgrade(rule, socket) : false;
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
    local = await serveLocal(localSocket, sim, { port: httpsPort, fingerprint: () => identity.fingerprint });
    line += ` local-socket ${localSocket}`;
  }
  console.log(line);
}

start().catch((error: unknown) => {
  console.log(`recorder-sim failed to start: ${String(error)}`);
  process.exit(1);
});

// However it is asked to stop, the simulator takes its ffmpeg processes with it
// (and they die with it when it is killed outright: media/children.ts).
let stopping = false;
// Sockets taken over by a WebSocket do not hold the exit up for long.
const STOP_BUDGET_MS = 2_000;

function stop(): void {
  if (stopping) return;
  stopping = true;
  killChildren();
  server.closeAllConnections();
  local?.closeAllConnections();
  local?.close();
  if (local && localSocket !== undefined) rmSync(localSocket, { force: true });
  server.close(() => process.exit(0));
  setTimeout(() => process.exit(0), STOP_BUDGET_MS).unref();
}

for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP'] as const) process.on(signal, stop);

// A test runner that dies leaves no simulator behind: when the process that
// started it is gone (the simulator is handed to another parent), it stops.
const parent = process.ppid;
const PARENT_CHECK_MS = 1_000;
setInterval(() => {
  if (process.ppid !== parent) stop();
}, PARENT_CHECK_MS).unref();
