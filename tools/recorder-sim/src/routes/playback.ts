// Recorded footage: the footage windows a player fetches, each camera's
// recorded ranges, and the key-frame stills the time strip shows (the
// snapshot route of cameras.ts hands a request with `at` here), with the
// camera's privacy masks blacked out. Test-only
// switches make windows or stills answer 404, an empty 200, 500 or 504, or
// answer slowly, and tests may give a camera other recorded ranges; a log
// tells which windows were asked and sent whole.
//
//   GET  /playback/get?path&start&duration&format=fmp4&access_token
//   GET  /v1/cameras/:camera/coverage?from&to
//   GET  /__sim/playback                the base time and every camera's ranges
//   POST /__sim/playback/switch         {"rules":[PlaybackSwitch...]}
//   DELETE /__sim/playback/switch
//   POST /__sim/playback/recorded       {"camera", "ranges": [[from, to | null], ...]} (ms after the base; null: still recording)
//   GET  /__sim/playback/log            the windows asked, in order
import { seesCamera } from '../fixtures/users.js';
import { Recordings } from '../media/footage.js';
import { maskedStill } from '../media/masked-still.js';
import { privacyPolygons } from './live.js';
import { failure, ok, type Reply, type Router, type SignedInContext } from '../router.js';

export interface PlaybackSwitch {
  target: 'window' | 'still';
  /** Only windows of this stream path, or stills of this camera id. */
  only?: string;
  /** Only windows whose start lies at or after this time (ms since the epoch) ... */
  from_ms?: number;
  /** ... and before this one. */
  to_ms?: number;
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

const recordings = new Recordings();
let switches: PlaybackSwitch[] = [];
const windowLog: WindowLogEntry[] = [];
const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

function take(target: PlaybackSwitch['target'], subject: string, startMs = NaN): PlaybackSwitch | undefined {
  const within = (s: PlaybackSwitch) =>
    (s.from_ms === undefined || startMs >= s.from_ms) && (s.to_ms === undefined || startMs < s.to_ms);
  const at = switches.findIndex((s) => s.target === target && (s.only === undefined || s.only === subject) && within(s));
  if (at < 0) return undefined;
  const rule = switches[at];
  if (rule.times !== undefined && --rule.times <= 0) switches.splice(at, 1);
  return rule;
}

async function footageWindow({ req, res, user }: SignedInContext): Promise<Reply | void> {
  const q = req.query;
  const path = q.get('path') ?? '';
  const start = Date.parse(q.get('start') ?? '');
  const duration = Number(q.get('duration'));
  const entry: WindowLogEntry = { at_ms: Date.now(), path, start_ms: start, duration_s: duration, status: 0, bytes: 0, cut_short: false };
  windowLog.push(entry);
  res.on('close', () => (entry.cut_short = !res.writableFinished));
  const rule = take('window', path, start);
  if (rule?.delay_ms) await sleep(rule.delay_ms);
  if (res.destroyed) return;
  const answer = (status: number, reply: Reply): Reply => ((entry.status = status), reply);
  if (rule?.status !== undefined) return answer(rule.status, failure(rule.status, `no footage (${rule.status})`));
  if (rule?.empty) return answer(200, { body: Buffer.alloc(0), headers: { 'content-type': 'video/mp4' } });
  if (!Number.isFinite(start) || !(duration > 0) || q.get('format') !== 'fmp4')
    return answer(400, failure(400, 'path, start, duration and format=fmp4 are required'));
  const found = recordings.byPath(path);
  if (!found || !seesCamera(user, found.camera.id)) return answer(404, failure(404, `no such stream: ${path}`));
  const body = recordings.window(path, start, duration);
  if (!body) return answer(404, failure(404, 'nothing recorded from that start'));
  entry.bytes = body.length;
  return answer(200, { body, headers: { 'content-type': 'video/mp4' } });
}

/** The key-frame still of a camera at a time (the snapshot route's answer when `at` is given). */
export async function recordedStill({ req, res, user, params }: SignedInContext): Promise<Reply | void> {
  const rule = take('still', params.camera);
  if (rule?.delay_ms) await sleep(rule.delay_ms);
  if (res.destroyed) return;
  if (rule?.status !== undefined) return failure(rule.status, `no still (${rule.status})`);
  const width = Number(req.query.get('width')) || 640;
  const jpeg = seesCamera(user, params.camera)
    ? recordings.still(params.camera, Date.parse(req.query.get('at') ?? ''), width)
    : null;
  if (!jpeg) return failure(404, 'nothing recorded at that time');
  return { body: await maskedStill(jpeg, privacyPolygons(params.camera)), headers: { 'content-type': 'image/jpeg', 'cache-control': 'no-store' } };
}

export default function playback(r: Router): void {
  r.get('/playback/get', footageWindow);

  r.get('/v1/cameras/:camera/coverage', ({ req, user, params, state }) => {
    const from = Date.parse(req.query.get('from') ?? '');
    const to = Date.parse(req.query.get('to') ?? '');
    if (!Number.isFinite(from) || !Number.isFinite(to)) return failure(400, 'from and to are required');
    const camera = recordings.camera(params.camera);
    if (!seesCamera(user, params.camera) || (!camera && !state.cameras.some((c) => c.id === params.camera)))
      return failure(404, `no such camera: ${params.camera}`);
    const items = (camera ? recordings.ranges(camera) : [])
      .filter(([s, e]) => s < to && e > from)
      .map(([s, e]) => ({ start: new Date(s).toISOString(), duration: (e - s) / 1000 }));
    return ok({ items });
  });

  r.control('GET', '/__sim/playback', () =>
    ok({
      base_ms: recordings.base,
      cameras: recordings.cameras().map((c) => ({ id: c.id, path: c.path, ranges: recordings.ranges(c) })),
    }),
  );
  r.control('POST', '/__sim/playback/switch', ({ body }) => {
    switches.push(...((body?.rules ?? []) as unknown as PlaybackSwitch[]));
    return ok({ ok: true });
  });
  r.control('DELETE', '/__sim/playback/switch', () => {
    switches = [];
    return ok({ ok: true });
  });
  r.control('POST', '/__sim/playback/recorded', ({ body }) => {
    const camera = recordings.camera(String(body?.camera ?? ''));
    const ranges = body?.ranges;
    const valid =
      Array.isArray(ranges) &&
      ranges.every((r) => Array.isArray(r) && r.length === 2 && Number.isFinite(r[0]) && (r[1] === null || Number.isFinite(r[1])));
    if (!camera || !valid) return failure(400, 'camera (a footage camera) and ranges [[from, to | null], ...] are required');
    recordings.record(camera.id, (ranges as [number, number | null][]).map(([s, e]) => [s, e ?? Infinity]));
    return ok({ ok: true });
  });
  r.control('GET', '/__sim/playback/log', () => ok(windowLog));
  r.onReset(() => {
    recordings.reset();
    switches = [];
    windowLog.length = 0;
  });
}
