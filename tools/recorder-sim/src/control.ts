// The test-only control side: scripted answers that stand in for a
// misbehaving recorder (a status, a slow or stalled answer, a redirect, a
// dropped connection) and a log of the requests the simulator received.
import type { IncomingMessage, ServerResponse } from 'node:http';

/** Which requests a rule answers, and how often. */
export interface Match {
  /** The path to answer, without its query. */
  path: string;
  /** Only this method, in any letter case; any method when absent. */
  method?: string;
  /** How many requests the rule answers before it is used up; no limit when absent. */
  times?: number;
}

export interface Rule extends Match {
  status?: number;
  headers?: [string, string][];
  body?: string;
  /** A JSON body; sets the content type. */
  json?: unknown;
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

export interface LoggedRequest {
  method: string;
  url: string;
  /** As received: names in their letter case, in order, repeats kept. */
  headers: [string, string][];
  body_b64: string;
}

export class Script<R extends Match = Rule> {
  private rules: R[] = [];
  readonly log: LoggedRequest[] = [];

  add(rules: R[]): void {
    this.rules.push(...rules);
  }

  clear(): void {
    this.rules = [];
    this.log.length = 0;
  }

  /** The first rule for this request, counted as used. */
  take(method: string, path: string): R | undefined {
    const at = this.rules.findIndex(
      (r) => r.path === path && (r.method === undefined || r.method.toUpperCase() === method.toUpperCase()),
    );
    if (at < 0) return undefined;
    const rule = this.rules[at];
    if (rule.times !== undefined && --rule.times <= 0) this.rules.splice(at, 1);
    return rule;
  }
}

export function rawHeaders(req: IncomingMessage): [string, string][] {
  const pairs: [string, string][] = [];
  for (let i = 0; i + 1 < req.rawHeaders.length; i += 2) pairs.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
  return pairs;
}

export const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

export async function answer(rule: Rule, req: IncomingMessage, res: ServerResponse): Promise<void> {
  res.on('error', () => {});
  if (rule.delay_ms) await sleep(rule.delay_ms);
  if (rule.drop) {
    req.socket.destroy();
    return;
  }
  if (res.destroyed) return;
  const headers: string[] = [];
  for (const [name, value] of rule.headers ?? []) headers.push(name, value);
  let body = Buffer.from(rule.body ?? '');
  if (rule.json !== undefined) {
    body = Buffer.from(JSON.stringify(rule.json));
    headers.push('content-type', 'application/json');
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
