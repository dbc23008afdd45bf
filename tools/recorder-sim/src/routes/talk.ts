// Talking through a camera: whether it can and how (GET /v1/cameras/{id}/talk)
// and the audio WebSocket at /v1/cameras/{id}/talk/stream?access_token=…,
// which says "ready" at 8,000 Hz and keeps what it is sent. POST /__sim/talk
// {mode?, sample_rate?, after_ms?, via?, detail?} changes how the next
// sockets behave: "ready" (the default), "error" (an error message instead
// of ready), "close" (closed with 1011 before ready), "destroy" (the
// connection dropped before ready), "silent" (open, but never ready),
// "time_limit" (ended for the time limit `after_ms` after ready); `via` and
// `detail` are how a camera with a speaker is reached ("onvif" at first).
// GET /__sim/talk gives every socket's camera, bytes, frames and close code.
import type { IncomingMessage } from 'node:http';
import type { Server } from 'node:https';
import type { Duplex } from 'node:stream';
import { WebSocketServer, type WebSocket } from 'ws';
import { seesCamera } from '../fixtures/users.js';
import { failure, ok, type Router } from '../router.js';
import { userById, type SimState } from '../state.js';
import { visibleCamera } from './cameras.js';

const MODES = ['ready', 'error', 'close', 'destroy', 'silent', 'time_limit'] as const;
type Mode = (typeof MODES)[number];

interface TalkSession {
  camera: string;
  sample_rate: number;
  bytes: number;
  frames: number;
  odd_frames: number;
  close_code: number | null;
}

interface Talk {
  mode: Mode;
  sampleRate: number;
  afterMs: number;
  /** How the recorder reaches a camera's speaker, and what it says about it. */
  via: string;
  detail: string | null;
  sessions: TalkSession[];
}

const byState = new WeakMap<SimState, Talk>();
function talkOf(state: SimState): Talk {
  let t = byState.get(state);
  if (!t) byState.set(state, (t = { mode: 'ready', sampleRate: 8_000, afterMs: 1_000, via: 'onvif', detail: null, sessions: [] }));
  return t;
}

const STREAM = /^\/v1\/cameras\/([^/]+)\/talk\/stream$/;

export default function talk(r: Router): void {
  r.get('/v1/cameras/:camera/talk', (ctx) => {
    const camera = visibleCamera(ctx);
    if (!camera) return failure(404, `no such camera: ${ctx.params.camera}`);
    const t = talkOf(ctx.state);
    if (!camera.has_audio) return ok({ supported: false, detail: 'The camera has no speaker.' });
    return ok({ supported: true, via: t.via, ...(t.detail ? { detail: t.detail } : {}) });
  });
  r.control('POST', '/__sim/talk', ({ state, body }) => {
    const t = talkOf(state);
    const mode = body?.mode ?? t.mode;
    if (!MODES.includes(mode as Mode)) return failure(400, `mode is one of ${MODES.join(', ')}`);
    t.mode = mode as Mode;
    if (typeof body?.sample_rate === 'number') t.sampleRate = body.sample_rate;
    if (typeof body?.after_ms === 'number') t.afterMs = body.after_ms;
    if (typeof body?.via === 'string') t.via = body.via;
    if (body?.detail !== undefined) t.detail = typeof body.detail === 'string' ? body.detail : null;
    return ok({ mode: t.mode, sample_rate: t.sampleRate, via: t.via, detail: t.detail });
  });
  r.control('GET', '/__sim/talk', ({ state }) => ok(talkOf(state).sessions));
}

/**
 * Takes the talk sockets' upgrades on the recorder's server. `scripted`
 * answers an upgrade that a test's rule takes instead (true when it did).
 */
export function serveTalk(server: Server, state: () => SimState, scripted: (req: IncomingMessage, socket: Duplex) => Promise<boolean>): void {
  const wss = new WebSocketServer({ noServer: true });
  server.on('upgrade', (req: IncomingMessage, socket: Duplex, head: Buffer) => {
    socket.on('error', () => {});
    void scripted(req, socket).then((answered) => answered || upgrade(wss, state(), req, socket, head));
  });
}

function upgrade(wss: WebSocketServer, s: SimState, req: IncomingMessage, socket: Duplex, head: Buffer): void {
  const url = new URL(req.url ?? '/', 'https://sim.invalid');
  const match = STREAM.exec(url.pathname);
  const session = s.sessions.find(url.searchParams.get('access_token'));
  const user = session && userById(s, session.userId);
  const camera = match ? s.cameras.find((c) => c.id === decodeURIComponent(match[1])) : undefined;
  if (!match || !user || !camera || !seesCamera(user, camera.id) || !camera.has_audio) {
    socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
    return;
  }
  const talk = talkOf(s);
  if (talk.mode === 'destroy') return void socket.destroy();
  wss.handleUpgrade(req, socket, head, (ws) => run(ws, talk, camera.id));
}

function run(ws: WebSocket, talk: Talk, camera: string): void {
  const record: TalkSession = { camera, sample_rate: talk.sampleRate, bytes: 0, frames: 0, odd_frames: 0, close_code: null };
  talk.sessions.push(record);
  ws.on('close', (code) => (record.close_code = code));
  ws.on('message', (data, binary) => {
    if (!binary) return;
    const size = Array.isArray(data) ? data.reduce((n, b) => n + b.length, 0) : (data as Buffer).byteLength;
    record.bytes += size;
    record.frames++;
    if (size % 2 !== 0) record.odd_frames++;
  });
  if (talk.mode === 'error') return ws.send(JSON.stringify({ type: 'error', message: 'The camera is busy.' }));
  if (talk.mode === 'close') return ws.close(1011, 'no audio');
  if (talk.mode === 'silent') return;
  ws.send(JSON.stringify({ type: 'ready', sample_rate: talk.sampleRate }));
  if (talk.mode === 'time_limit') {
    setTimeout(() => {
      if (ws.readyState !== ws.OPEN) return;
      ws.send(JSON.stringify({ type: 'ended', reason: 'time_limit' }));
      ws.close(1000);
    }, talk.afterMs);
  }
}
