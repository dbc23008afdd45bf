// The recorder interface the console's main road needs: sign-in and its
// session, the signed-in user, preferences and settings, cameras with their
// health, capabilities and snapshots, events and the event stream, alerts,
// disks. Everything else under /v1/ is answered 404 with an error body, as a
// recorder without the feature answers. Test-only: POST /__sim/events pushes
// a new event to the list and to every open event stream.
import { randomBytes } from 'node:crypto';
import type { IncomingMessage, ServerResponse } from 'node:http';
import {
  ADMIN,
  CAMERAS,
  PERMISSIONS,
  seedAlerts,
  seedEvents,
  SESSION_MS,
  SETTINGS,
  SNAPSHOT_JPEG,
  VOLUMES,
  type SimCamera,
  type SimEvent,
} from './fixtures.js';

interface Session {
  username: string;
  expiresAt: number;
}

interface Request {
  method: string;
  path: string;
  query: URLSearchParams;
  headers: IncomingMessage['headers'];
  body: Buffer;
}

type Json = Record<string, unknown>;

function send(res: ServerResponse, status: number, value: unknown): void {
  const body = JSON.stringify(value);
  res.writeHead(status, { 'content-type': 'application/json', 'content-length': Buffer.byteLength(body) });
  res.end(body);
}

const fail = (res: ServerResponse, status: number, error: string) => send(res, status, { error });

function readJson(body: Buffer): Json | null {
  try {
    const value: unknown = JSON.parse(body.toString('utf8') || 'null');
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Json) : null;
  } catch {
    return null;
  }
}

export class SimRecorder {
  private password = ADMIN.password;
  private readonly sessions = new Map<string, Session>();
  private readonly events: SimEvent[];
  private readonly alerts: ReturnType<typeof seedAlerts>;
  private readonly settings = { ...SETTINGS };
  private prefs: Json = {};
  private readonly streams = new Set<ServerResponse>();
  private nextEvent = 100;

  constructor(private readonly recorderId: string) {
    const now = Date.now();
    this.events = seedEvents(now);
    this.alerts = seedAlerts(now);
  }

  /** Test-only routes; true when the request was one. */
  control(method: string, path: string, body: Buffer, res: ServerResponse): boolean {
    if (path !== '/__sim/events' || method !== 'POST') return false;
    const fields = readJson(body) ?? {};
    const event: SimEvent = {
      id: `ev-${this.nextEvent++}`,
      camera_id: typeof fields.camera_id === 'string' ? fields.camera_id : CAMERAS[0].id,
      type_id: typeof fields.type_id === 'string' ? fields.type_id : 'person',
      occurred_at: new Date().toISOString(),
      severity: typeof fields.severity === 'string' ? fields.severity : 'info',
      source: 'detector',
      label: typeof fields.label === 'string' ? fields.label : null,
      acknowledged_at: null,
      acknowledged_by: null,
    };
    this.events.unshift(event);
    const message = `data: ${JSON.stringify(event)}\n\n`;
    for (const stream of this.streams) stream.write(message);
    send(res, 200, { event, streams: this.streams.size });
    return true;
  }

  /** Answers a recorder request; false for anything outside /v1/, which the console's files answer. */
  serve(method: string, req: IncomingMessage, body: Buffer, res: ServerResponse): boolean {
    const url = new URL(req.url ?? '/', 'https://sim');
    if (!url.pathname.startsWith('/v1/')) return false;
    const r: Request = { method, path: url.pathname, query: url.searchParams, headers: req.headers, body };
    if (this.anonymous(r, res)) return true;
    const session = this.session(r);
    if (!session) {
      fail(res, 401, 'sign in again');
      return true;
    }
    if (!this.signedIn(r, session, req, res)) fail(res, 404, `no such route: ${method} ${r.path}`);
    return true;
  }

  private anonymous(r: Request, res: ServerResponse): boolean {
    const route = `${r.method} ${r.path}`;
    if (route === 'GET /v1/auth/providers') {
      send(res, 200, { torvena: { available: false, authorize_url: '', recorder_id: this.recorderId } });
      return true;
    }
    if (route === 'POST /v1/recorder/login') {
      const body = readJson(r.body);
      if (!body || typeof body.username !== 'string' || typeof body.password !== 'string')
        fail(res, 400, 'username and password are required');
      else if (body.username !== ADMIN.username || body.password !== this.password)
        fail(res, 401, 'incorrect username or password');
      else send(res, 200, this.login());
      return true;
    }
    return false;
  }

  private login() {
    const { token, expiresAt } = this.issue();
    return {
      token,
      expires_at: new Date(expiresAt).toISOString(),
      username: ADMIN.username,
      is_admin: true,
      must_change_password: false,
    };
  }

  private issue(): { token: string; expiresAt: number } {
    const token = randomBytes(24).toString('base64url');
    const expiresAt = Date.now() + SESSION_MS;
    this.sessions.set(token, { username: ADMIN.username, expiresAt });
    return { token, expiresAt };
  }

  /** Whether a token belongs to a live session. */
  knows(token: string | null): boolean {
    const session = token ? this.sessions.get(token) : undefined;
    return session !== undefined && session.expiresAt > Date.now();
  }

  /** The session of the bearer token, or of `access_token` where a header can't be sent. */
  private session(r: Request): Session | null {
    const auth = r.headers.authorization;
    const token = auth?.startsWith('Bearer ') ? auth.slice(7) : r.query.get('access_token');
    const session = token ? this.sessions.get(token) : undefined;
    if (!session || session.expiresAt <= Date.now()) return null;
    return session;
  }

  private signedIn(r: Request, session: Session, req: IncomingMessage, res: ServerResponse): boolean {
    const route = `${r.method} ${r.path}`;
    const camera = /^\/v1\/(?:recorder\/)?cameras\/([^/]+)\/(health|capabilities|snapshot)$/.exec(r.path);
    if (camera && r.method === 'GET') return this.cameraPart(decodeURIComponent(camera[1]), camera[2], r.path, res);
    const acknowledge = /^\/v1\/events\/([^/]+)\/acknowledge$/.exec(r.path);
    if (acknowledge && r.method === 'POST') return this.acknowledge(decodeURIComponent(acknowledge[1]), session, res);

    switch (route) {
      case 'POST /v1/auth/refresh': {
        const { token, expiresAt } = this.issue();
        send(res, 200, {
          access_token: token,
          expires_at: new Date(expiresAt).toISOString(),
          user: { username: session.username, role: ADMIN.role },
        });
        return true;
      }
      case 'POST /v1/recorder/local-users/me/password': {
        const body = readJson(r.body);
        if (!body || typeof body.new_password !== 'string' || body.new_password === '')
          fail(res, 400, 'a new password is required');
        else if (body.current_password !== this.password) fail(res, 401, 'the current password is wrong');
        else {
          this.password = body.new_password;
          send(res, 200, this.login());
        }
        return true;
      }
      case 'GET /v1/auth/me':
        send(res, 200, {
          user: { id: ADMIN.id, username: session.username, role: ADMIN.role, camera_scope: 'all' },
          permissions: PERMISSIONS,
        });
        return true;
      case 'GET /v1/me/prefs':
        send(res, 200, this.prefs);
        return true;
      case 'PUT /v1/me/prefs': {
        const body = readJson(r.body);
        if (!body) fail(res, 400, 'expected an object');
        else send(res, 200, (this.prefs = { ...this.prefs, ...body }));
        return true;
      }
      case 'GET /v1/system/settings':
        send(res, 200, { settings: this.settings });
        return true;
      case 'PATCH /v1/system/settings': {
        const body = readJson(r.body);
        if (!body || Object.values(body).some((v) => typeof v !== 'string')) fail(res, 400, 'settings are texts');
        else send(res, 200, { settings: Object.assign(this.settings, body) });
        return true;
      }
      case 'GET /v1/cameras':
        send(res, 200, this.page(CAMERAS.map(wireCamera), r.query));
        return true;
      case 'GET /v1/events':
        send(res, 200, { items: this.eventList(r.query) });
        return true;
      case 'GET /v1/events/stream':
        this.openStream(req, res);
        return true;
      case 'GET /v1/system/alerts': {
        const state = r.query.get('state') ?? 'all';
        const items = this.alerts.filter((a) => state === 'all' || a.state === state);
        send(res, 200, {
          items,
          open_count: this.alerts.filter((a) => a.state === 'open').length,
          unacknowledged_count: this.alerts.filter((a) => a.acknowledged_at == null).length,
        });
        return true;
      }
      case 'GET /v1/storage-volumes':
        send(res, 200, this.page(VOLUMES, r.query));
        return true;
    }
    return false;
  }

  private page<T>(all: T[], query: URLSearchParams) {
    const size = Math.max(1, Number(query.get('items_per_page') ?? 50) || 50);
    const page = Math.max(0, Number(query.get('page') ?? 0) || 0);
    return { items: all.slice(page * size, (page + 1) * size), total: all.length, page, items_per_page: size };
  }

  private cameraPart(id: string, part: string, path: string, res: ServerResponse): boolean {
    const camera = CAMERAS.find((c) => c.id === id);
    // The snapshot lives under /v1/recorder/, health and capabilities under /v1/cameras/.
    if (!camera || (part === 'snapshot') !== path.startsWith('/v1/recorder/')) {
      fail(res, 404, `no such camera: ${id}`);
      return true;
    }
    if (part === 'health') {
      send(res, 200, {
        camera_id: camera.id,
        rtsp_state: camera.online ? 'online' : 'offline',
        recording_state: camera.online ? 'recording' : 'offline',
        last_error: camera.online ? '' : 'no answer from the camera',
      });
    } else if (part === 'capabilities') {
      send(res, 200, {
        camera_id: camera.id,
        has_ptz: camera.has_ptz,
        has_audio: camera.has_audio,
        selected_profile_token: 'main',
        profiles: [
          { token: 'main', width: 1920, height: 1080, video_codec: 'H264' },
          { token: 'sub', width: 640, height: 360, video_codec: 'H264' },
        ],
        vendor: { device: { manufacturer: 'Simulated', model: 'SIM-1', firmware_version: '1.0', serial_number: camera.id } },
      });
    } else if (!camera.online) {
      fail(res, 503, 'the camera is offline');
    } else {
      res.writeHead(200, { 'content-type': 'image/jpeg', 'content-length': SNAPSHOT_JPEG.length, 'cache-control': 'no-store' });
      res.end(SNAPSHOT_JPEG);
    }
    return true;
  }

  private acknowledge(id: string, session: Session, res: ServerResponse): boolean {
    const event = this.events.find((e) => e.id === id);
    if (!event) {
      fail(res, 404, `no such event: ${id}`);
      return true;
    }
    event.acknowledged_at ??= new Date().toISOString();
    event.acknowledged_by ??= session.username;
    send(res, 200, event);
    return true;
  }

  private eventList(query: URLSearchParams): SimEvent[] {
    const limit = Math.min(500, Math.max(1, Number(query.get('items_per_page') ?? 50) || 50));
    const camera = query.get('camera_id');
    const from = query.has('from') ? Date.parse(query.get('from')!) : -Infinity;
    const to = query.has('to') ? Date.parse(query.get('to')!) : Infinity;
    const alerts = query.get('alerts') === 'true';
    return this.events
      .filter((e) => {
        const at = Date.parse(e.occurred_at);
        return (!camera || e.camera_id === camera) && at >= from && at < to && (!alerts || e.severity === 'critical');
      })
      .slice(0, limit);
  }

  private openStream(req: IncomingMessage, res: ServerResponse): void {
    res.writeHead(200, { 'content-type': 'text/event-stream', 'cache-control': 'no-store', connection: 'keep-alive' });
    res.write(': connected\n\n');
    this.streams.add(res);
    const close = () => this.streams.delete(res);
    req.on('close', close);
    res.on('error', close);
  }
}

function wireCamera(c: SimCamera) {
  return {
    id: c.id,
    name: c.name,
    display_name: c.display_name,
    source_url: `rtsp://admin@192.0.2.${CAMERAS.indexOf(c) + 10}:554/stream1`,
    recording_policy_id: null,
    event_channel: '',
    runtime: { online: c.online, available: c.online },
  };
}
