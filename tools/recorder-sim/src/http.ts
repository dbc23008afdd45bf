// What every part of the simulator shares about one HTTP exchange: the
// request as read once (its body whole, its query parsed) and the ways to
// answer in the recorder's own forms.
import type { IncomingMessage, ServerResponse } from 'node:http';

export interface SimRequest {
  method: string;
  /** The path without its query, as sent (not decoded). */
  path: string;
  query: URLSearchParams;
  /** The path and query as sent. */
  url: string;
  headers: IncomingMessage['headers'];
  /** As received: names in their letter case, in order, repeats kept. */
  rawHeaders: [string, string][];
  body: Buffer;
  raw: IncomingMessage;
}

export async function readRequest(req: IncomingMessage, origin = 'https://sim'): Promise<SimRequest> {
  const pieces: Buffer[] = [];
  for await (const piece of req) pieces.push(piece as Buffer);
  return describeRequest(req, Buffer.concat(pieces), origin);
}

/** A request as read, with the body it came with (none for a WebSocket's upgrade). */
export function describeRequest(req: IncomingMessage, body: Buffer, origin = 'https://sim'): SimRequest {
  const url = new URL(req.url ?? '/', origin);
  return {
    method: (req.method ?? 'GET').toUpperCase(),
    path: url.pathname,
    query: url.searchParams,
    url: req.url ?? '/',
    headers: req.headers,
    rawHeaders: rawHeaders(req),
    body,
    raw: req,
  };
}

export function rawHeaders(req: IncomingMessage): [string, string][] {
  const pairs: [string, string][] = [];
  for (let i = 0; i + 1 < req.rawHeaders.length; i += 2) pairs.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
  return pairs;
}

export type Json = Record<string, unknown>;

/** The body as a JSON value, or undefined when it is empty or not JSON. */
export function parseJson(body: Buffer): unknown {
  const text = body.toString('utf8');
  if (text.trim() === '') return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** The body as a JSON object, or null when it is anything else. */
export function jsonObject(body: Buffer): Json | null {
  const value = parseJson(body);
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Json) : null;
}

export function sendJson(res: ServerResponse, status: number, value: unknown): void {
  const body = JSON.stringify(value);
  res.writeHead(status, { 'content-type': 'application/json', 'content-length': Buffer.byteLength(body) });
  res.end(body);
}

/** A recorder's error answer: `{"error": sentence}`. */
export const sendError = (res: ServerResponse, status: number, error: string) => sendJson(res, status, { error });

/** What a recorder without the feature answers; scripted "missing endpoint" answers are the same. */
export const sendMissing = (res: ServerResponse, method: string, path: string) =>
  sendError(res, 404, `no such route: ${method} ${path}`);

export function rfc3339(when: number | Date): string {
  return new Date(when).toISOString().replace(/\.\d{3}Z$/, 'Z');
}

export const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));
