// The recorder simulator for tests: a recorder's HTTPS origin on 127.0.0.1.
//
//   node dist/main.js --port 8443 --console ../../ui-dist
import { createServer } from 'node:https';
import { resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { serveConsole } from './console.js';
import { makeIdentity } from './tls.js';

const { values } = parseArgs({
  options: {
    port: { type: 'string', default: '8443' },
    console: { type: 'string', default: '../../ui-dist' },
  },
});

const identity = makeIdentity();
const consoleRoot = resolve(values.console!);

const server = createServer({ key: identity.key, cert: identity.cert }, (req, res) => {
  const path = new URL(req.url ?? '/', 'https://sim').pathname;
  if (path === '/__sim/health') {
    res.writeHead(200, { 'content-type': 'application/json' });
    res.end(JSON.stringify({ ok: true, fingerprint: identity.fingerprint }));
    return;
  }
  serveConsole(consoleRoot, req, res).catch((error: unknown) => {
    res.writeHead(500, { 'content-type': 'text/plain' });
    res.end(String(error));
  });
});

server.listen(Number(values.port), '127.0.0.1', () => {
  console.log(`recorder-sim on https://127.0.0.1:${values.port} fingerprint ${identity.fingerprint}`);
});

for (const signal of ['SIGINT', 'SIGTERM'] as const) process.on(signal, () => server.close(() => process.exit(0)));
