// The recorder's socket for the manager on this computer: HTTP/1.1 on a Unix
// socket, one request per connection, where the recorder says who it is and
// where its HTTPS interface listens, and grants a session without a password.
// Rules stand in for a misbehaving recorder there: a refusal, an answer in
// pieces, one that never ends, too many headers, one too large. Answers are
// written on the bare connection so that every byte is the rule's.
import { lstatSync, unlinkSync } from 'node:fs';
import { createServer, STATUS_CODES, type IncomingMessage, type Server } from 'node:http';
import type { Socket } from 'node:net';
import { rawHeaders, Script, sleep, type Match } from './control.js';
import { grantSession, type Recorder } from './recorder_api.js';

export interface LocalRule extends Match {
  status?: number;
  headers?: [string, string][];
  body?: string;
  /** A JSON body; sets the content type. */
  json?: unknown;
  /** A body of this many bytes instead of `body` or `json`. */
  body_size?: number;
  /** This many more header lines, each with its own name. */
  filler_headers?: number;
  /** Written as given, one write per piece, instead of an answer made from
   * the fields above; each character is one byte (U+0000 to U+00FF). */
  raw?: string[];
  /** The pause between two pieces of `raw`. */
  interval_ms?: number;
  /** Leave the connection open after the answer, until the client closes it. */
  hold?: boolean;
}

/** What the local side needs to know of the HTTPS side, read at each request. */
export interface HttpsSide {
  port(): number;
  fingerprint(): string;
}

function answerBytes(rule: LocalRule): Buffer[] {
  if (rule.raw !== undefined) return rule.raw.map((piece) => Buffer.from(piece, 'latin1'));
  const status = rule.status ?? 200;
  const headers: [string, string][] = [...(rule.headers ?? [])];
  let body = Buffer.from(rule.body ?? '');
  if (rule.json !== undefined) {
    body = Buffer.from(JSON.stringify(rule.json));
    headers.push(['Content-Type', 'application/json']);
  }
  if (rule.body_size !== undefined) body = Buffer.alloc(rule.body_size, 'x');
  for (let i = 1; i <= (rule.filler_headers ?? 0); i++) headers.push([`X-Filler-${i}`, String(i)]);
  headers.push(['Content-Length', String(body.length)], ['Connection', 'close']);
  const head = [`HTTP/1.1 ${status} ${STATUS_CODES[status] ?? 'Unknown'}`, ...headers.map(([n, v]) => `${n}: ${v}`)];
  return [Buffer.concat([Buffer.from(head.join('\r\n') + '\r\n\r\n', 'latin1'), body])];
}

async function play(rule: LocalRule, socket: Socket): Promise<void> {
  for (const [i, piece] of answerBytes(rule).entries()) {
    if (i > 0) await sleep(rule.interval_ms ?? 0);
    if (socket.destroyed) return;
    socket.write(piece);
  }
  if (!rule.hold) socket.end();
}

function recorderRule(recorder: Recorder, https: HttpsSide, method: string, path: string): LocalRule {
  if (method === 'GET' && path === '/local/v1/status')
    return {
      path,
      json: {
        recorder_id: recorder.identity.recorder_id,
        version: recorder.identity.version,
        started_at: recorder.started_at,
        api_port: https.port(),
        api_tls: true,
        setup_required: recorder.identity.setup_required,
      },
    };
  if (method === 'POST' && path === '/local/v1/sign-in')
    return {
      path,
      json: {
        ...grantSession(recorder),
        user: { id: 'local-admin', username: 'admin', display_name: 'Administrator' },
        recorder_id: recorder.identity.recorder_id,
        api_port: https.port(),
        tls_fingerprint: https.fingerprint(),
      },
    };
  return { path, status: 404, body: 'no such local route' };
}

/** Listens at `path`, replacing a socket a previous run left there. */
export async function serveLocal(
  path: string,
  recorder: Recorder,
  https: HttpsSide,
  script: Script<LocalRule>,
): Promise<Server> {
  const server = createServer((req: IncomingMessage) => {
    const socket = req.socket;
    socket.on('error', () => {}); // a client that gave up mid-answer
    const pieces: Buffer[] = [];
    req.on('data', (piece: Buffer) => pieces.push(piece));
    req.on('end', () => {
      const method = req.method ?? 'GET';
      const path = new URL(req.url ?? '/', 'http://localhost').pathname;
      const body_b64 = Buffer.concat(pieces).toString('base64');
      script.log.push({ method, url: req.url ?? '', headers: rawHeaders(req), body_b64 });
      const rule = script.take(method, path) ?? recorderRule(recorder, https, method, path);
      play(rule, socket).catch(() => socket.destroy());
    });
  });
  if (lstatSync(path, { throwIfNoEntry: false })?.isSocket()) unlinkSync(path);
  await new Promise<void>((listening, failed) => {
    server.once('error', failed);
    // Any account may connect: the manager under test needn't run as the simulator's user.
    server.listen({ path, readableAll: true, writableAll: true }, listening);
  });
  return server;
}
