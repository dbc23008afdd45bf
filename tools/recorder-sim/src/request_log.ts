// The requests the simulator received, for tests to assert on: what was
// asked, with which headers and body (as text, and as JSON when it parses).
import { parseJson, type SimRequest } from './http.js';

/** A request as received; the local socket's log keeps only the first four fields. */
export interface LoggedRequest {
  method: string;
  /** The path and query as sent. */
  url: string;
  /** As received: names in their letter case, in order, repeats kept. */
  headers: [string, string][];
  body_b64: string;
  path?: string;
  /** The query's pairs, in order, repeats kept. */
  query?: [string, string][];
  body?: string;
  /** The body as JSON; absent when it is empty or not JSON. */
  json?: unknown;
}

export class RequestLog {
  readonly entries: LoggedRequest[] = [];

  /** `parts`: also the path, query, body text and JSON, for the console's tests. */
  constructor(private readonly parts: boolean) {}

  add(r: Pick<SimRequest, 'method' | 'url' | 'path' | 'query' | 'rawHeaders' | 'body'>): void {
    const entry: LoggedRequest = {
      method: r.method,
      url: r.url,
      headers: r.rawHeaders,
      body_b64: r.body.toString('base64'),
    };
    if (this.parts)
      Object.assign(entry, {
        path: r.path,
        query: [...r.query.entries()],
        body: r.body.toString('utf8'),
        json: parseJson(r.body),
      });
    this.entries.push(entry);
  }

  clear(): void {
    this.entries.length = 0;
  }
}
