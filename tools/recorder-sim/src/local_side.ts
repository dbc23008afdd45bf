// The recorder's socket for the manager on this computer: HTTP/1.1 on a Unix
// socket, one request per connection, where the recorder says who it is and
// where its HTTPS interface listens, and grants the administrator a session
// without a password (from the same session store as the HTTPS side).
// Rules stand in for a misbehaving recorder there: a refusal, an answer in
// pieces, one that never ends, too many headers, one too large. Answers are
// written on the bare connection so that every byte is the rule's.
import { lstatSync, unlinkSync } from 'node:fs';
import { createServer, STATUS_CODES, type IncomingMessage, type Server } from 'node:http';
import type { Socket } from 'node:net';
import { isAdmin } from './fixtures/users.js';
import { readRequest, rfc3339, sleep } from './http.js';
import type { Match } from './script.js';
import type { Simulator } from './simulator.js';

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

function recorderRule(sim: Simulator, https: HttpsSide, method: string, path: string): LocalRule {
  const { state } = sim;
  if (method === 'GET' && path === '/local/v1/status')
    return {
      path,
      json: {
        recorder_id: state.identity.recorder_id,
        version: state.identity.version,
        started_at: state.started_at,
        api_port: https.port(),
        api_tls: true,
        setup_required: state.identity.setup_required,
      },
    };
  const admin = state.users.find(isAdmin);
  if (method === 'POST' && path === '/local/v1/sign-in' && admin) {
    const session = state.sessions.grant(admin.id);
    return {
      path,
      json: {
        token: session.token,
        expires_at: rfc3339(session.expiresAt),
        user: { id: admin.id, username: admin.username, display_name: admin.display_name },
        recorder_id: state.identity.recorder_id,
        api_port: https.port(),
        tls_fingerprint: https.fingerprint(),
      },
    };
  }
  return { path, status: 404, body: 'no such local route' };
}

async function serveOne(sim: Simulator, https: HttpsSide, req: IncomingMessage): Promise<void> {
  const socket = req.socket;
  socket.on('error', () => {}); // a client that gave up mid-answer
  const asked = await readRequest(req, 'http://localhost');
  sim.localLog.add(asked);
  const rule = sim.localScript.take(asked) ?? recorderRule(sim, https, asked.method, asked.path);
  await play(rule, socket);
}

/** Listens at `path`, replacing a socket a previous run left there. */
export async function serveLocal(path: string, sim: Simulator, https: HttpsSide): Promise<Server> {
  const server = createServer((req) => {
    serveOne(sim, https, req).catch(() => req.socket.destroy());
  });
  if (lstatSync(path, { throwIfNoEntry: false })?.isSocket()) unlinkSync(path);
  await new Promise<void>((listening, failed) => {
    server.once('error', failed);
    // Any account may connect: the manager under test needn't run as the simulator's user.
    server.listen({ path, readableAll: true, writableAll: true }, listening);
  });
  return server;
}
