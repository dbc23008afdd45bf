// @vitest-environment node
// The built core module, loaded the way the console loads it, checked at its
// boundary: texts in and out, handles, {"ok"}/{"err"} answers and memory.
import { readFileSync } from 'node:fs';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { CoreClient } from './client';
import * as display from './display';
import { initCore, loadedCore } from './loader';
import type { CoreModule } from './module';
import type { ApiError, Call } from './types';

const wasmBytes = readFileSync(new URL('../generated/core.wasm', import.meta.url));
const URL_ = '/assets/core.wasm';

function serve(init: { status?: number; statusText?: string; type?: string | null } = {}) {
  const fetchStub = vi.fn(async () => {
    const headers = init.type === null ? undefined : { 'Content-Type': init.type ?? 'application/wasm' };
    return new Response(init.status && init.status >= 400 ? 'missing' : wasmBytes, {
      status: init.status ?? 200,
      statusText: init.statusText ?? 'OK',
      headers,
    });
  });
  vi.stubGlobal('fetch', fetchStub);
  return fetchStub;
}

const SESSION = {
  token: 'tök€n',
  expires_at_ms: 1_700_000_000_000,
  username: 'ännä',
  is_admin: true,
  must_change_password: false,
};

function caught(fn: () => unknown): ApiError {
  try {
    fn();
  } catch (e) {
    return e as ApiError;
  }
  throw new Error('expected an ApiError');
}

describe('initCore', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it('reports a failed fetch with its status and forgets it, so the next call tries again', async () => {
    serve({ status: 404, statusText: 'Not Found' });
    await expect(initCore(URL_)).rejects.toThrow("failed to fetch Wasm: 404 Not Found fetching '/assets/core.wasm'");
    const fetchStub = serve();
    const first = initCore(URL_);
    expect(initCore(URL_)).toBe(first);
    await first;
    expect(fetchStub).toHaveBeenCalledTimes(1);
    expect(await initCore(URL_)).toBe(loadedCore());
  });
});

describe('loading from bytes when the content type is wrong', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it('warns and compiles the whole file', async () => {
    // A fresh copy of the loader, so the shared promise above does not answer.
    vi.resetModules();
    const fresh = await import('./loader');
    serve({ type: 'application/octet-stream' });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const core = await fresh.initCore(URL_);
    expect(warn).toHaveBeenCalledTimes(1);
    expect(String(warn.mock.calls[0][0])).toContain('application/octet-stream');
    expect(core.mustText(core.exports.format_bytes(1000))).toBe('1.00 kB');
  });
});

describe('the core module at its boundary', () => {
  let core: CoreModule;
  beforeAll(async () => {
    serve();
    core = await initCore(URL_);
    vi.unstubAllGlobals();
  });

  it('carries non-ASCII text both ways', () => {
    const client = new CoreClient(SESSION, core);
    expect(client.session(SESSION.expires_at_ms - 1)).toEqual(SESSION);
    expect(client.bearer()).toBe('Bearer tök€n');
    expect(client.liveHlsPath('caméra 1/😀')).toBe('/hls/cam%C3%A9ra%201%2F%F0%9F%98%80/index.m3u8');
    const coverage = client.request({ call: 'coverage', camera_id: 'é', from_ms: 0, to_ms: 1000 });
    expect(coverage.path).toBe('/v1/cameras/%C3%A9/coverage?from=1970-01-01T00%3A00%3A00.000Z&to=1970-01-01T00%3A00%3A01.000Z');
    expect(coverage.headers).toEqual([['Authorization', 'Bearer tök€n']]);
    const answer = client.response({ call: 'cameras' }, 200, '{"items":[{"id":"1","name":"n","display_name":"Étable 🐄"}]}');
    expect(answer).toEqual({ kind: 'cameras', data: [{ id: '1', path: 'n', label: 'Étable 🐄', online: false }] });
    client.free();
  });

  it('answers errors as values and throws them as ApiError objects', () => {
    const client = new CoreClient(null, core);
    expect(caught(() => client.request({ call: 'cameras' }))).toEqual({ kind: 'no_session' });
    expect(caught(() => client.rawRequest('get', '/v1/x'))).toEqual({ kind: 'malformed', message: 'unsupported method: get' });
    expect(caught(() => client.request({ call: 'nope' } as unknown as Call))).toMatchObject({ kind: 'malformed' });
    const login: Call = { call: 'login', username: 'ännä', password: 'pw' };
    expect(client.request(login).body).toBe('{"password":"pw","username":"ännä"}');
    expect(caught(() => client.response(login, 401, ''))).toEqual({ kind: 'invalid_credentials' });
    expect(caught(() => client.rawResponse(500, '{"error":"Disk full ✗"}'))).toEqual({
      kind: 'server',
      status: 500,
      message: 'Disk full ✗',
    });
    const session = client.response(login, 200, '{"token":"t","expires_at":"2023-11-14T22:13:20Z","username":"ännä"}');
    expect(session).toEqual({
      kind: 'session',
      data: { token: 't', expires_at_ms: 1_700_000_000_000, username: 'ännä', is_admin: false, must_change_password: false },
    });
    expect(client.needsRefresh(1_700_000_000_000 - 1000)).toBe(true);
    // An empty body is a body; no body at all is null.
    expect(client.rawRequest('POST', '/v1/x', '').body).toBe('');
    expect(client.rawRequest('POST', '/v1/x').body).toBeNull();
    expect(client.rawResponse(200, '{"a":"ü"}')).toEqual({ a: 'ü' });
    expect(client.rawResponse(204, '')).toBeNull();
    expect(caught(() => client.rawResponse(401, ''))).toEqual({ kind: 'unauthorized' });
    expect(client.session(0)).toBeNull();
    client.free();
  });

  it('keeps each handle to its own session and refuses a released one', () => {
    const a = new CoreClient(SESSION, core);
    const b = new CoreClient({ ...SESSION, token: 'other' }, core);
    const incomplete = new CoreClient('{"token":"t","expires_at_ms":1,"username":"u"}', core);
    expect(a.bearer()).toBe('Bearer tök€n');
    expect(b.bearer()).toBe('Bearer other');
    expect(incomplete.bearer()).toBeNull();
    a.signOut();
    expect(a.bearer()).toBeNull();
    expect(b.bearer()).toBe('Bearer other');
    const handleOfB = (b as unknown as { handle: number }).handle;
    b.free();
    expect(() => b.bearer()).toThrow('This core client has been released.');
    b.free(); // twice is harmless
    // A released handle is refused by the module itself, too.
    expect(core.text(core.exports.client_bearer(handleOfB))).toBeNull();
    expect(core.text(core.exports.client_request(handleOfB, 0, 0))).toBe(
      '{"err":{"kind":"malformed","message":"the client is released or busy"}}',
    );
    a.free();
    incomplete.free();
  });

  it('does not grow its memory across many calls', () => {
    const events = JSON.stringify({
      items: Array.from({ length: 50 }, (_, i) => ({
        id: `e${i}`,
        camera_id: 'c',
        type_id: 'smart_motion_human',
        occurred_at: '2023-11-14T22:13:20Z',
        steps: [{ at: '2023-11-14T22:13:21Z', by: 'ai' }],
      })),
    });
    const round = () => {
      const client = new CoreClient(SESSION, core);
      client.response({ call: 'events', limit: 50 }, 200, events);
      client.request({ call: 'events', limit: 50, plate: ' AB ' });
      display.formatBytes(123456);
      display.ruler(0, 86_400_000, 8);
      client.free();
    };
    // A block larger than anything the rounds free comes from the top of the
    // heap; if a round kept any memory, the top (and so the block) moves up.
    const heapTop = () => {
      const probe = core.exports.core_alloc(1 << 20);
      core.exports.core_free(probe);
      return probe;
    };
    for (let i = 0; i < 20; i++) round();
    const settled = heapTop();
    for (let i = 0; i < 50; i++) round();
    expect(heapTop()).toBe(settled);
  });
});

describe('display wrappers', () => {
  beforeAll(async () => {
    serve();
    await initCore(URL_);
    vi.unstubAllGlobals();
  });

  it('convert types at the boundary', () => {
    expect(display.formatBytes(99_950)).toBe('100.0 kB');
    expect(display.formatBitrate(1_050_000)).toBe('1.1 Mbps');
    expect(display.formatAgo(45_000)).toBe('45s ago');
    expect(display.formatSpan(3_660_000)).toBe('1h 01m');
    expect(display.formatRfc3339(1_700_000_000_123)).toBe('2023-11-14T22:13:20.123Z');
    expect(display.daysLeft(1e12, 5e11, 1e6)).toBe(5);
    expect(display.daysLeft(1e12, 5e11, 0)).toBeNull();
    expect(display.layoutGrid(5, 1600, 900)).toEqual({ cols: 3, rows: 2 });
    expect(display.tourStep(0, 10_000, 10, 4)).toBe(1);
    expect(display.viewportZoom({ scale: 1, tx: 0, ty: 0 }, 0.5, 0.5, 2)).toEqual({ scale: 2, tx: -0.5, ty: -0.5 });
    expect(display.viewportPan({ scale: 2, tx: -0.5, ty: -0.5 }, 0.7, -0.7)).toEqual({ scale: 2, tx: 0, ty: -1 });
    // Numbers come back exactly, including those that need all 17 digits.
    const exact = { scale: 2.0000000000000004, tx: -0.30000000000000004, ty: -1e-7 };
    expect(display.viewportPan(exact, 0, 0)).toEqual(exact);
    expect(display.cameraStatus('reconnecting', null)).toBe('degraded');
    expect(display.cameraStatus(undefined, true)).toBe('online');
    expect(display.cameraStatus(null, null)).toBe('offline');
    expect(display.isHiddenCamera('~tmp')).toBe(true);
    expect(display.isHiddenCamera('gate')).toBe(false);
    expect(display.mimeFromInit(new Uint8Array([0, 0, 0, 8, 0x66, 0x72, 0x65, 0x65]))).toBeNull();
    expect(display.playbackSpeeds()).toEqual([0.25, 0.5, 1, 2, 4, 8, 16]);
  });

  it('pass the offset of the moment shown', () => {
    // The zone is pinned by the test run (TZ=UTC unless set otherwise); the
    // offset passed is whatever the browser says for that moment.
    const ms = 1_700_000_000_000;
    const offset = display.offsetAt(ms);
    const core = loadedCore();
    expect(display.clockLabel(ms)).toBe(core.mustText(core.exports.clock_label(ms, offset)));
    expect(display.dateLabel(ms)).toBe(core.mustText(core.exports.date_label(ms, offset)));
    const ticks = display.ruler(ms, ms + 60_000, 10);
    expect(ticks).toHaveLength(61);
    // Every zone's offset is whole minutes, so 22:13:20 UTC is a major tick everywhere.
    expect(ticks[0]).toMatchObject({ t_ms: ms, major: true });
    expect(ticks[1]).toEqual({ t_ms: ms + 1000, major: false, label: '' });
  });
});
