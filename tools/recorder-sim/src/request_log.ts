// The requests the simulator received, for tests to assert on: what was
// asked, with which headers and body (as text, and as JSON when it parses).
import { parseJson, type SimRequest } from './http.js';

export interface LoggedRequest {
  method: string;
  /** The path and query as sent. */
  url: string;
  path: string;
  /** The query's pairs, in order, repeats kept. */
  query: [string, string][];
  /** As received: names in their letter case, in order, repeats kept. */
  headers: [string, string][];
  body_b64: string;
  body: string;
  /** The body as JSON; absent when it is empty or not JSON. */
  json?: unknown;
}

export class RequestLog {
  readonly entries: LoggedRequest[] = [];

  add(r: Pick<SimRequest, 'method' | 'url' | 'path' | 'query' | 'rawHeaders' | 'body'>): void {
    this.entries.push({
      method: r.method,
      url: r.url,
      path: r.path,
      query: [...r.query.entries()],
      headers: r.rawHeaders,
      body_b64: r.body.toString('base64'),
      body: r.body.toString('utf8'),
      json: parseJson(r.body),
    });
  }

  clear(): void {
    this.entries.length = 0;
  }
}
