// The part of a recorder's /v1/ interface the manager uses: who it is and
// whether it still needs its first set-up (asked before it is trusted, no
// session needed), and, for a signed-in caller, its health, its storage
// forecast and its diagnostics bundle.
import { randomBytes } from 'node:crypto';
import type { IncomingMessage, ServerResponse } from 'node:http';
import { storedZip } from './zip.js';

export interface RecorderIdentity {
  recorder_id: string;
  version: string;
  setup_required: boolean;
}

export interface Recorder {
  identity: RecorderIdentity;
  started_at: string;
  /** What /v1/health and /v1/storage/forecast report; tests change them. */
  cameras_total: number;
  volumes: unknown[];
  /** The bearer tokens granted so far; each stays valid for the run. */
  tokens: Set<string>;
}

// A session lasts this long; a test run never gets near it.
const SESSION_HOURS = 12;

export function makeRecorder(identity: RecorderIdentity): Recorder {
  return {
    identity,
    started_at: rfc3339(new Date()),
    cameras_total: 4,
    volumes: [
      { volume_id: 'vol-1', days_until_full: 12.7 },
      { volume_id: 'vol-2', days_until_full: 30 },
    ],
    tokens: new Set(),
  };
}

export function rfc3339(when: Date): string {
  return when.toISOString().replace(/\.\d{3}Z$/, 'Z');
}

/** A new session's token and when it ends. */
export function grantSession(recorder: Recorder): { token: string; expires_at: string } {
  const token = randomBytes(24).toString('base64url');
  recorder.tokens.add(token);
  return { token, expires_at: rfc3339(new Date(Date.now() + SESSION_HOURS * 3600_000)) };
}

export function sendJson(res: ServerResponse, status: number, value: unknown): void {
  const body = JSON.stringify(value);
  res.writeHead(status, { 'content-type': 'application/json', 'content-length': Buffer.byteLength(body) });
  res.end(body);
}

function signedIn(recorder: Recorder, req: IncomingMessage): boolean {
  const match = /^Bearer (\S+)$/i.exec(req.headers.authorization ?? '');
  return match !== null && recorder.tokens.has(match[1]);
}

function diagnosticsBundle(recorder: Recorder): Buffer {
  return storedZip([
    ['recorder.json', Buffer.from(JSON.stringify({ ...recorder.identity, started_at: recorder.started_at }))],
    ['recorder.log', Buffer.from(`${recorder.started_at} INFO recorder started\n`)],
  ]);
}

/** Answers the request when it is one of ours; false otherwise. */
export function serveRecorderApi(
  recorder: Recorder,
  method: string,
  path: string,
  req: IncomingMessage,
  res: ServerResponse,
): boolean {
  if (method !== 'GET') return false;
  if (path === '/v1/system/info') {
    sendJson(res, 200, recorder.identity);
    return true;
  }
  if (path === '/v1/system/setup-status') {
    sendJson(res, 200, { setup_required: recorder.identity.setup_required });
    return true;
  }
  const signedInRoutes = ['/v1/health', '/v1/storage/forecast', '/v1/recorder/diagnostics-bundle'];
  if (!signedInRoutes.includes(path)) return false;
  if (!signedIn(recorder, req)) {
    sendJson(res, 401, { error: 'not signed in' });
    return true;
  }
  if (path === '/v1/health') sendJson(res, 200, { overall: 'healthy', cameras_total: recorder.cameras_total });
  else if (path === '/v1/storage/forecast') sendJson(res, 200, { volumes: recorder.volumes });
  else {
    const bundle = diagnosticsBundle(recorder);
    res.writeHead(200, { 'content-type': 'application/zip', 'content-length': bundle.length });
    res.end(bundle);
  }
  return true;
}
