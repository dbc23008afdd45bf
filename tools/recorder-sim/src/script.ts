// Scripted answers that stand in for a misbehaving recorder: a status with
// a body, a slow or stalled answer, a redirect, a dropped connection, a body
// that is not JSON, a missing endpoint. A rule answers the requests it
// matches (method, path and optionally query keys) until it is used up or
// the script is cleared; the first matching rule wins. Every route is
// reached this way, the talk socket's upgrade too.
import { STATUS_CODES, type IncomingMessage, type ServerResponse } from 'node:http';
import type { Duplex } from 'node:stream';
import { sendMissing, sleep } from './http.js';

/** Which requests a rule answers, and how often. */
export interface Match {
  /** The path to answer, without its query. */
  path: string;
  /** Only this method, in any letter case; any method when absent. */
  method?: string;
  /** Only requests whose query has each of these keys with this value. */
  query?: Record<string, string>;
  /** How many requests the rule answers before it is used up; no limit when absent. */
  times?: number;
}

export interface Rule extends Match {
  status?: number;
  headers?: [string, string][];
  body?: string;
  /** A JSON body; sets the content type. */
  json?: unknown;
  /** An HTML page where JSON is expected, as a server that is not a recorder answers. */
  not_json?: boolean;
  /** The 404 a recorder without this feature answers. */
  missing?: boolean;
  /** Wait this long before sending the head. */
  delay_ms?: number;
  /** Send this many bytes of the body, then pause. */
  stall_after?: number;
  /** How long the pause lasts; for good when absent. */
  stall_ms?: number;
  /** Send the body as these pieces, `interval_ms` apart (chunked). */
  pieces?: string[];
  interval_ms?: number;
  /** Answer 302 with this location. */
  redirect?: string;
  /** Close the connection without answering. */
  drop?: boolean;
}

export interface Asked {
  method: string;
  path: string;
  query?: URLSearchParams;
}

function matches(rule: Match, asked: Asked): boolean {
  if (rule.path !== asked.path) return false;
  if (rule.method !== undefined && rule.method.toUpperCase() !== asked.method.toUpperCase()) return false;
  return Object.entries(rule.query ?? {}).every(([key, value]) => asked.query?.get(key) === value);
}

export class Script<R extends Match = Rule> {
  private rules: R[] = [];

  add(rules: R[]): void {
    this.rules.push(...rules.map((rule) => ({ ...rule })));
  }

  clear(): void {
    this.rules = [];
  }

  /** The first rule for this request, counted as used. */
  take(asked: Asked): R | undefined {
    const at = this.rules.findIndex((rule) => matches(rule, asked));
    if (at < 0) return undefined;
    const rule = this.rules[at];
    if (rule.times !== undefined && --rule.times <= 0) this.rules.splice(at, 1);
    return rule;
  }
}

/** A rule that only holds the request back: the route's own answer follows, late. */
export const onlyDelays = (rule: Rule): boolean =>
  !!rule.delay_ms &&
  [rule.status, rule.headers, rule.body, rule.json, rule.not_json, rule.missing, rule.stall_after, rule.pieces, rule.redirect, rule.drop].every(
    (field) => field === undefined,
  );

const NOT_JSON_PAGE = '<!doctype html><html><head><title>Not a recorder</title></head><body>Hello</body></html>';

export async function answer(rule: Rule, req: IncomingMessage, res: ServerResponse): Promise<void> {
  res.on('error', () => {});
  if (rule.delay_ms) await sleep(rule.delay_ms);
  if (rule.drop) {
    req.socket.destroy();
    return;
  }
  if (res.destroyed) return;
  if (rule.missing) return sendMissing(res, req.method ?? 'GET', rule.path);
  const headers: string[] = [];
  for (const [name, value] of rule.headers ?? []) headers.push(name, value);
  let body = Buffer.from(rule.body ?? '');
  if (rule.json !== undefined) {
    body = Buffer.from(JSON.stringify(rule.json));
    headers.push('content-type', 'application/json');
  } else if (rule.not_json) {
    body = Buffer.from(rule.body ?? NOT_JSON_PAGE);
    headers.push('content-type', 'text/html; charset=utf-8');
  }
  let status = rule.status ?? 200;
  if (rule.redirect !== undefined) {
    status = rule.status ?? 302;
    headers.push('location', rule.redirect);
  }
  if (rule.pieces !== undefined) {
    res.writeHead(status, headers);
    for (const [i, piece] of rule.pieces.entries()) {
      if (i > 0) await sleep(rule.interval_ms ?? 0);
      if (res.destroyed) return;
      res.write(piece);
    }
    res.end();
    return;
  }
  headers.push('content-length', String(body.length));
  res.writeHead(status, headers);
  if (rule.stall_after === undefined) {
    res.end(body);
    return;
  }
  res.write(body.subarray(0, rule.stall_after));
  if (rule.stall_ms === undefined) return; // held open until the client gives up
  await sleep(rule.stall_ms);
  if (!res.destroyed) res.end(body.subarray(rule.stall_after));
}

/**
 * A rule for a WebSocket's upgrade: after its delay, it drops the connection
 * or answers its status and body instead of the socket. False when it only
 * delays, so the socket opens as usual, late.
 */
export async function answerUpgrade(rule: Rule, socket: Duplex): Promise<boolean> {
  if (rule.delay_ms) await sleep(rule.delay_ms);
  if (rule.drop || socket.destroyed) {
    socket.destroy();
    return true;
  }
  if (onlyDelays(rule)) return false;
  const status = rule.missing ? 404 : (rule.status ?? 200);
  const body = rule.missing
    ? JSON.stringify({ error: `no such route: GET ${rule.path}` })
    : rule.json !== undefined
      ? JSON.stringify(rule.json)
      : (rule.body ?? (rule.not_json ? NOT_JSON_PAGE : ''));
  socket.end(`HTTP/1.1 ${status} ${STATUS_CODES[status] ?? ''}\r\nconnection: close\r\ncontent-length: ${Buffer.byteLength(body)}\r\n\r\n${body}`);
  return true;
}
