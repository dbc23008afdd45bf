// The part of a recorder's /v1/ interface the manager asks before it trusts
// a recorder: who it is and whether it still needs its first set-up.
import type { ServerResponse } from 'node:http';

export interface RecorderIdentity {
  recorder_id: string;
  version: string;
  setup_required: boolean;
}

export function sendJson(res: ServerResponse, status: number, value: unknown): void {
  const body = JSON.stringify(value);
  res.writeHead(status, { 'content-type': 'application/json', 'content-length': Buffer.byteLength(body) });
  res.end(body);
}

/** Answers the request when it is one of ours; false otherwise. */
export function serveRecorderApi(identity: RecorderIdentity, method: string, path: string, res: ServerResponse): boolean {
  if (method !== 'GET') return false;
  if (path === '/v1/system/info') {
    sendJson(res, 200, identity);
    return true;
  }
  if (path === '/v1/system/setup-status') {
    sendJson(res, 200, { setup_required: identity.setup_required });
    return true;
  }
  return false;
}
