// Recorded footage: the footage windows a player fetches, each camera's
// recorded ranges, and the key-frame stills the time strip shows. Test-only
// switches make windows or stills answer 404, an empty 200, 500 or 504, or
// answer slowly; a log tells which windows were asked and sent whole.
//
//   GET  /playback/get?path&start&duration&format=fmp4&access_token
//   GET  /v1/cameras/{id}/coverage?from&to
//   GET  /v1/recorder/cameras/{id}/snapshot?at&width&frame&mask   (with `at`)
//   GET  /__sim/playback          the base time and every camera's ranges
//   POST /__sim/playback/switch   {"rules":[{"target":"window"|"still","only"?,"status"?,"empty"?,"delay_ms"?,"times"?}]}
//   GET  /__sim/playback/log      the windows asked, in order
import type { IncomingMessage, ServerResponse } from 'node:http';
import { Recordings } from '../media/footage.js';

export interface PlaybackSwitch {
  target: 'window' | 'still';
  /** Only windows of this stream path, or stills of this camera id. */
  only?: string;
  /** Answer this status instead (with no footage). */
  status?: number;
  /** Answer 200 with no body. */
  empty?: boolean;
  /** Wait this long before answering. */
  delay_ms?: number;
  /** How many requests it answers; every one when absent. */
  times?: number;
}

export interface WindowLogEntry {
  /** When it was asked (ms since the epoch). */
  at_ms: number;
  path: string;
  start_ms: number;
  duration_s: number;
  status: number;
  bytes: number;
  /** The client went away before the answer was sent whole. */
  cut_short: boolean;
}

/** The session token of a request, from its header or, where a header can't be sent, its query. */
export function requestToken(req: IncomingMessage, query: URLSearchParams): string | null {
  const auth = req.headers.authorization;
  return auth?.startsWith('Bearer ') ? auth.slice(7) : query.get('access_token');
}

function send(res: ServerResponse, status: number, body: Buffer | string, type = 'application/json'): void {
  res.writeHead(status, { 'content-type': type, 'content-length': Buffer.byteLength(body) });
  res.end(body);
}

const json = (res: ServerResponse, status: number, value: unknown) => send(res, status, JSON.stringify(value));
const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

export class PlaybackRoutes {
  readonly recordings = new Recordings();
  private switches: PlaybackSwitch[] = [];
  readonly log: WindowLogEntry[] = [];

  constructor(private readonly signedIn: (token: string | null) => boolean) {}

  reset(): void {
    this.recordings.reset();
    this.switches = [];
    this.log.length = 0;
  }

  /** Answers a recorder request for footage; false when it is not one. */
  serve(method: string, url: URL, req: IncomingMessage, res: ServerResponse): boolean {
    if (method !== 'GET') return false;
    const q = url.searchParams;
    const coverage = /^\/v1\/cameras\/([^/]+)\/coverage$/.exec(url.pathname);
    const snapshot = /^\/v1\/recorder\/cameras\/([^/]+)\/snapshot$/.exec(url.pathname);
    const camera = coverage ?? snapshot ? this.recordings.camera(decodeURIComponent((coverage ?? snapshot)![1])) : undefined;
    const isWindow = url.pathname === '/playback/get';
    if (!isWindow && !(camera && (coverage || (snapshot && q.has('at'))))) return false;
    if (!this.signedIn(requestToken(req, q))) {
      json(res, 401, { error: 'sign in again' });
      return true;
    }
    if (isWindow) void this.window(q, res);
    else if (coverage) this.coverage(camera!.id, q, res);
    else void this.still(camera!.id, q, res);
    return true;
  }

  /** Test-only routes; true when the request was one. */
  control(method: string, path: string, body: Buffer, res: ServerResponse): boolean {
    if (path === '/__sim/playback' && method === 'GET') {
      const cameras = [...this.recordings.cameras()].map((c) => ({ id: c.id, path: c.path, ranges: this.recordings.ranges(c) }));
      json(res, 200, { base_ms: this.recordings.base, cameras });
    } else if (path === '/__sim/playback/switch' && method === 'POST') {
      this.switches.push(...(JSON.parse(body.toString('utf8')) as { rules: PlaybackSwitch[] }).rules);
      json(res, 200, { ok: true });
    } else if (path === '/__sim/playback/switch' && method === 'DELETE') {
      this.switches = [];
      json(res, 200, { ok: true });
    } else if (path === '/__sim/playback/log' && method === 'GET') {
      json(res, 200, this.log);
    } else return false;
    return true;
  }

  private take(target: PlaybackSwitch['target'], subject: string): PlaybackSwitch | undefined {
    const at = this.switches.findIndex((s) => s.target === target && (s.only === undefined || s.only === subject));
    if (at < 0) return undefined;
    const rule = this.switches[at];
    if (rule.times !== undefined && --rule.times <= 0) this.switches.splice(at, 1);
    return rule;
  }

  private async window(q: URLSearchParams, res: ServerResponse): Promise<void> {
    const path = q.get('path') ?? '';
    const start = Date.parse(q.get('start') ?? '');
    const duration = Number(q.get('duration'));
    const entry: WindowLogEntry = { at_ms: Date.now(), path, start_ms: start, duration_s: duration, status: 0, bytes: 0, cut_short: false };
    this.log.push(entry);
    res.on('close', () => (entry.cut_short = !res.writableFinished));
    const rule = this.take('window', path);
    if (rule?.delay_ms) await sleep(rule.delay_ms);
    if (res.destroyed) return;
    let status = 200;
    let body: Buffer | null = Buffer.alloc(0);
    if (rule?.status !== undefined) status = rule.status;
    else if (!rule?.empty) {
      if (!Number.isFinite(start) || !(duration > 0) || q.get('format') !== 'fmp4') status = 400;
      else {
        body = this.recordings.window(path, start, duration);
        if (!body) status = 404;
      }
    }
    entry.status = status;
    if (status !== 200 || !body) return send(res, status, JSON.stringify({ error: `no footage (${status})` }));
    entry.bytes = body.length;
    send(res, 200, body, 'video/mp4');
  }

  private coverage(id: string, q: URLSearchParams, res: ServerResponse): void {
    const from = Date.parse(q.get('from') ?? '');
    const to = Date.parse(q.get('to') ?? '');
    if (!Number.isFinite(from) || !Number.isFinite(to)) return json(res, 400, { error: 'from and to are required' });
    const items = this.recordings
      .ranges(this.recordings.camera(id)!)
      .filter(([s, e]) => s < to && e > from)
      .map(([s, e]) => ({ start: new Date(s).toISOString(), duration: (e - s) / 1000 }));
    json(res, 200, { items });
  }

  private async still(id: string, q: URLSearchParams, res: ServerResponse): Promise<void> {
    const rule = this.take('still', id);
    if (rule?.delay_ms) await sleep(rule.delay_ms);
    if (res.destroyed) return;
    if (rule?.status !== undefined) return json(res, rule.status, { error: `no still (${rule.status})` });
    const jpeg = this.recordings.still(id, Date.parse(q.get('at') ?? ''), Number(q.get('width')) || 640);
    if (!jpeg) return json(res, 404, { error: 'nothing recorded at that time' });
    send(res, 200, jpeg, 'image/jpeg');
  }
}
