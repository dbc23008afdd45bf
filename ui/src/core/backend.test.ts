// @vitest-environment node
// The request layer against a scripted transport and the built core module:
// the one shared refresh, sign-out when the recorder refuses the session,
// downloads, uploads, streamed answers and the anonymous set-up requests.
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { RecorderBackend, uploadWithProgress } from './backend';
import { SESSION_KEY } from './session';
import { header, json, loadCore, pieces, recording, refreshAnswer, session } from './testing';
import type { ApiError, ConsoleSession } from './wasm';

beforeAll(loadCore);
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

const HOUR = 3_600_000;
const flush = () => new Promise((done) => setTimeout(done, 0));

function backendWith(start: ConsoleSession | null, rec: ReturnType<typeof recording>) {
  const saved: (ConsoleSession | null)[] = [];
  const backend = new RecorderBackend(start, { transport: rec.transport, save: (s) => saved.push(s) });
  const signedOut = vi.fn();
  backend.onSignedOut = signedOut;
  return { backend, saved, signedOut };
}

async function failure(promise: Promise<unknown>): Promise<ApiError> {
  try {
    await promise;
  } catch (error) {
    return error as ApiError;
  }
  throw new Error('expected a failure');
}

describe('the shared refresh', () => {
  it('sends one refresh for two requests started together, and both wait for it', async () => {
    let answerRefresh!: (r: Response) => void;
    const rec = recording((req) =>
      req.path === '/v1/auth/refresh' ? new Promise<Response>((done) => (answerRefresh = done)) : json(200, { ok: 1 }),
    );
    const { backend, saved } = backendWith(session('old', HOUR), rec);

    const both = Promise.all([backend.raw('GET', '/v1/health'), backend.cameras()]);
    await flush();
    expect(rec.sent.map((r) => `${r.method} ${r.path}`)).toEqual(['POST /v1/auth/refresh']);
    expect(header(rec.sent[0], 'Authorization')).toBe('Bearer old');

    answerRefresh(refreshAnswer('new'));
    await both;
    expect(rec.sent.map((r) => r.path)).toEqual(['/v1/auth/refresh', '/v1/health', '/v1/cameras?page=0&items_per_page=200']);
    expect(rec.sent.slice(1).map((r) => header(r, 'Authorization'))).toEqual(['Bearer new', 'Bearer new']);
    expect(saved.map((s) => s?.token)).toEqual(['new']);
    expect(backend.session()?.token).toBe('new');
  });

  it('lets the requests go out with the old token when the refresh fails', async () => {
    const rec = recording((req) => (req.path === '/v1/auth/refresh' ? json(500, { error: 'busy' }) : json(200, {})));
    const { backend, saved, signedOut } = backendWith(session('old', HOUR), rec);
    await Promise.all([backend.raw('GET', '/v1/health'), backend.raw('GET', '/v1/users')]);
    expect(rec.sent.filter((r) => r.path === '/v1/auth/refresh')).toHaveLength(1);
    expect(rec.sent.slice(1).map((r) => header(r, 'Authorization'))).toEqual(['Bearer old', 'Bearer old']);
    expect(backend.session()?.token).toBe('old');
    expect(saved).toEqual([]);
    expect(signedOut).not.toHaveBeenCalled();
  });

  it('signs out at once when the recorder refuses the refresh, and sends nothing more', async () => {
    const rec = recording((req) => (req.path === '/v1/auth/refresh' ? json(401, {}) : json(200, {})));
    const { backend, saved, signedOut } = backendWith(session('old', HOUR), rec);
    const [a, b] = await Promise.all([failure(backend.raw('GET', '/v1/health')), failure(backend.blob('/v1/clips/1/download'))]);
    expect([a.kind, b.kind]).toEqual(['no_session', 'no_session']);
    expect(rec.sent.map((r) => r.path)).toEqual(['/v1/auth/refresh']);
    expect(saved).toEqual([null]);
    expect(signedOut).toHaveBeenCalledTimes(1);
    expect(backend.session()).toBeNull();
  });

  it('does not refresh a session far from its end', async () => {
    const rec = recording();
    const { backend } = backendWith(session('tok'), rec);
    await backend.raw('GET', '/v1/health');
    expect(rec.sent.map((r) => r.path)).toEqual(['/v1/health']);
  });
});

describe('sign-out on refusal', () => {
  it.each([
    ['raw', (b: RecorderBackend) => b.raw('GET', '/v1/users')],
    ['blob', (b: RecorderBackend) => b.blob('/v1/recorder/backup')],
    ['upload', (b: RecorderBackend) => b.upload('/v1/recorder/restore', new Blob(['x']))],
    ['stream', (b: RecorderBackend) => b.stream('/v1/ai/chat', {}, () => {})],
    ['a typed call', (b: RecorderBackend) => b.cameras()],
  ])('a 401 on %s drops the stored session and tells the gate once', async (_, call) => {
    const rec = recording(() => json(401, { error: 'expired' }));
    const { backend, saved, signedOut } = backendWith(session(), rec);
    expect((await failure(call(backend))).kind).toBe('unauthorized');
    expect(saved).toEqual([null]);
    expect(signedOut).toHaveBeenCalledTimes(1);
    expect(backend.session()).toBeNull();
  });

  it('leaves a session adopted meanwhile alone when an older request is refused', async () => {
    let refuse!: (r: Response) => void;
    const rec = recording(() => new Promise<Response>((done) => (refuse = done)));
    const { backend, saved, signedOut } = backendWith(session('old'), rec);
    const pending = failure(backend.raw('GET', '/v1/users'));
    await flush();
    backend.adopt(session('new'));
    refuse(json(401, {}));
    expect((await pending).kind).toBe('unauthorized');
    expect(backend.session()?.token).toBe('new');
    expect(saved.map((s) => s?.token)).toEqual(['new']);
    expect(signedOut).not.toHaveBeenCalled();
  });

  it('keeps the session when the sign-in itself is refused', async () => {
    const rec = recording(() => json(401, { error: 'no' }));
    const { backend, saved, signedOut } = backendWith(session('kept'), rec);
    expect((await failure(backend.login('ann', 'bad'))).kind).toBe('invalid_credentials');
    expect(backend.session()?.token).toBe('kept');
    expect([saved, signedOut.mock.calls]).toEqual([[], []]);
  });
});

describe('typed calls', () => {
  it('signs in without a token and saves the session it answers', async () => {
    const rec = recording(() =>
      json(200, { token: 't1', expires_at: '2999-01-01T00:00:00Z', username: 'ann', must_change_password: true }),
    );
    const { backend, saved } = backendWith(null, rec);
    const s = await backend.login('ann', 'pw');
    expect(s).toMatchObject({ token: 't1', username: 'ann', must_change_password: true });
    expect(rec.sent[0].headers).toEqual([['Content-Type', 'application/json']]);
    expect(JSON.parse(rec.sent[0].body as string)).toEqual({ username: 'ann', password: 'pw' });
    expect(saved).toEqual([s]);
  });

  it('passes the event list filters to the core, rounded', async () => {
    const rec = recording(() => json(200, { items: [] }));
    const { backend } = backendWith(session(), rec);
    await backend.events('cam 1', 900, 1_700_000_000_000.6, null, { profileId: '', plate: 'AB 12', alerts: true });
    expect(rec.sent[0].path).toBe(
      '/v1/events?items_per_page=500&camera_id=cam%201&to=2023-11-14T22%3A13%3A20.001Z&plate=AB%2012&alerts=true',
    );
  });

  it('fails with no_session before sending anything when signed out', async () => {
    const rec = recording();
    const { backend } = backendWith(null, rec);
    expect((await failure(backend.cameras())).kind).toBe('no_session');
    expect(rec.sent).toEqual([]);
  });
});

describe('sending', () => {
  it.each([
    ['a transport failure becomes a network error', () => Promise.reject(new TypeError('Failed to fetch')), { kind: 'network', message: 'Failed to fetch' }],
    ['an ApiError passes unchanged', () => Promise.reject({ kind: 'server', status: 418, message: 'tea' }), { kind: 'server', status: 418, message: 'tea' }],
    ['an error body keeps its sentence', () => json(400, { error: 'camera not found' }), { kind: 'server', status: 400, message: 'camera not found' }],
  ])('%s', async (_, answer, expected) => {
    const { backend } = backendWith(session(), recording(answer as () => Response));
    expect(await failure(backend.raw('GET', '/v1/cameras/x'))).toEqual(expected);
  });

  it('sends JSON bodies with the content type, and an empty answer is null', async () => {
    const rec = recording(() => new Response(null, { status: 204 }));
    const { backend } = backendWith(session('t'), rec);
    expect(await backend.raw('PATCH', '/v1/users/u', { role: 'viewer' })).toBeNull();
    expect(rec.sent[0]).toMatchObject({
      method: 'PATCH',
      headers: [['Authorization', 'Bearer t'], ['Content-Type', 'application/json']],
      body: '{"role":"viewer"}',
    });
  });
});

describe('downloads', () => {
  it.each([
    ['attachment; filename*=UTF-8\'\'a%20b.zip', 'a b.zip'],
    [null, null],
  ])('names the file from %s', async (disposition, name) => {
    const headers: Record<string, string> = { 'content-type': 'application/zip' };
    if (disposition) headers['content-disposition'] = disposition;
    const { backend } = backendWith(session(), recording(() => new Response('PK', { headers })));
    const blob = await backend.blob('/v1/recorder/backup');
    expect(blob instanceof File ? blob.name : null).toBe(name);
    expect(blob.type).toBe('application/zip');
    expect(await blob.text()).toBe('PK');
  });

  it('refuses an address outside the recorder interface, so the token stays home', async () => {
    const rec = recording();
    const { backend } = backendWith(session(), rec);
    expect(await failure(backend.blob('https://elsewhere.example/x'))).toMatchObject({ kind: 'malformed' });
    expect(await failure(backend.upload('//elsewhere.example/x', new Blob(['x'])))).toMatchObject({ kind: 'malformed' });
    expect(rec.sent).toEqual([]);
  });
});

describe('uploads', () => {
  it('send the file with its own type, or as octets', async () => {
    const rec = recording(() => json(200, { id: 'f' }));
    const { backend } = backendWith(session('t'), rec);
    const typed = new Blob(['a'], { type: 'image/jpeg' });
    expect(await backend.upload('/v1/ai/memory/profiles/p/pictures', typed)).toEqual({ id: 'f' });
    await backend.upload('/v1/recorder/restore', new Blob(['b']));
    expect(rec.sent.map((r) => r.headers)).toEqual([
      [['Authorization', 'Bearer t'], ['Content-Type', 'image/jpeg']],
      [['Authorization', 'Bearer t'], ['Content-Type', 'application/octet-stream']],
    ]);
    expect(rec.sent[0].body).toBe(typed);
  });

  class FakeXhr {
    static last: FakeXhr;
    upload: { onprogress?: (e: { loaded: number; total: number; lengthComputable: boolean }) => void; onload?: () => void } = {};
    onload?: () => void;
    onerror?: () => void;
    onabort?: () => void;
    opened: string[] = [];
    headers: [string, string][] = [];
    status = 0;
    responseText = '';
    constructor() {
      FakeXhr.last = this;
    }
    open(method: string, path: string) {
      this.opened = [method, path];
    }
    setRequestHeader(name: string, value: string) {
      this.headers.push([name, value]);
    }
    send() {}
    aborted = false;
    abort() {
      this.aborted = true;
      this.onabort?.();
    }
  }

  it('report progress and answer when done; a failure and a stop are network errors', async () => {
    vi.stubGlobal('XMLHttpRequest', FakeXhr);
    const progress: [number, number][] = [];
    const blob = new Blob(['0123456789']);
    const done = uploadWithProgress('POST', '/v1/x', [['A', 'b']], blob, (sent, total) => progress.push([sent, total]));
    const xhr = FakeXhr.last;
    xhr.upload.onprogress!({ loaded: 4, total: 0, lengthComputable: false });
    xhr.upload.onprogress!({ loaded: 10, total: 12, lengthComputable: true });
    xhr.upload.onload!();
    xhr.status = 201;
    xhr.responseText = '{}';
    xhr.onload!();
    expect(await done).toEqual({ status: 201, text: '{}' });
    expect(progress).toEqual([[4, 10], [10, 12], [10, 10]]);
    expect([xhr.opened, xhr.headers]).toEqual([['POST', '/v1/x'], [['A', 'b']]]);

    const failed = uploadWithProgress('POST', '/v1/x', [], blob, () => {});
    FakeXhr.last.onerror!();
    expect(await failure(failed)).toEqual({ kind: 'network', message: 'the upload did not reach the recorder' });
    const stopped = uploadWithProgress('POST', '/v1/x', [], blob, () => {});
    FakeXhr.last.onabort!();
    expect(await failure(stopped)).toEqual({ kind: 'network', message: 'the upload was stopped' });
  });

  it('stop when their signal aborts, and never start with an aborted one', async () => {
    vi.stubGlobal('XMLHttpRequest', FakeXhr);
    const blob = new Blob(['0123456789']);
    const stop = new AbortController();
    const running = uploadWithProgress('POST', '/v1/x', [], blob, () => {}, stop.signal);
    const xhr = FakeXhr.last;
    stop.abort();
    expect(xhr.aborted).toBe(true);
    expect(await failure(running)).toEqual({ kind: 'network', message: 'the upload was stopped' });
    const never = uploadWithProgress('POST', '/v1/x', [], blob, () => {}, stop.signal);
    expect(FakeXhr.last).toBe(xhr);
    expect(await failure(never)).toEqual({ kind: 'network', message: 'the upload was stopped' });
  });
});

describe('streamed answers', () => {
  it('hand each data block over as it is read', async () => {
    const body = [
      'data: {"a":1}\r\n\r',
      '\ndata:   {"b":\r\ndata: 2}\r\n\r\n',
      'event: x\ndata: not json\n\n',
      ': comment\n\ndata:{"c":3}',
    ];
    const rec = recording(() => pieces(200, body));
    const { backend } = backendWith(session(), rec);
    const seen: unknown[] = [];
    await backend.stream('/v1/ai/chat', { text: 'hi' }, (v) => seen.push(v));
    expect(seen).toEqual([{ a: 1 }, { b: 2 }, { c: 3 }]);
    expect(rec.sent[0]).toMatchObject({ method: 'POST', body: '{"text":"hi"}' });
  });

  it('fail with the recorder’s error when refused, and with an abort error when stopped', async () => {
    const refused = backendWith(session(), recording(() => json(409, { error: 'busy' }))).backend;
    expect(await failure(refused.stream('/v1/ai/chat', {}, () => {}))).toEqual({ kind: 'server', status: 409, message: 'busy' });

    const stop = new AbortController();
    const aborting = backendWith(
      session(),
      recording(() => {
        stop.abort();
        return Promise.reject(new Error('The operation was aborted.'));
      }),
    ).backend;
    const error = (await failure(aborting.stream('/v1/ai/chat', {}, () => {}, stop.signal))) as unknown as DOMException;
    expect([error.name, error.message]).toEqual(['AbortError', 'aborted']);
  });
});

describe('anonymous requests', () => {
  it('refuse a path outside the recorder interface without sending', async () => {
    const rec = recording();
    const { backend } = backendWith(null, rec);
    expect(await failure(backend.anonymous('GET', '/v2/x'))).toEqual({ kind: 'malformed', message: 'not a recorder API path: /v2/x' });
    expect(rec.sent).toEqual([]);
  });

  it.each([
    ['202 with nothing', new Response('', { status: 202 }), { status: 202, data: null }],
    ['an error body', json(403, { error: 'not on this network' }), { kind: 'server', status: 403, message: 'not on this network' }],
    ['an empty error', json(410, { error: '' }), { kind: 'server', status: 410, message: 'request failed (410)' }],
    ['a page instead of JSON', new Response('<!doctype html>', { status: 200 }), { kind: 'malformed', message: 'not JSON' }],
    ['a failed page', new Response('<html>', { status: 502 }), { kind: 'server', status: 502, message: 'request failed (502)' }],
  ])('answer %s', async (_, response, expected) => {
    const { backend } = backendWith(session(), recording(() => response));
    expect(await backend.anonymous('POST', '/v1/setup/finish').catch((e: unknown) => e)).toEqual(expected);
  });

  it('carry no token, and a JSON type only with a body', async () => {
    const rec = recording();
    const { backend } = backendWith(session(), rec);
    await backend.anonymous('GET', '/v1/system/setup-status');
    await backend.anonymous('PUT', '/v1/setup/announce', { enabled: true });
    expect(rec.sent.map((r) => [r.headers, r.body])).toEqual([
      [[], null],
      [[['Content-Type', 'application/json']], '{"enabled":true}'],
    ]);
  });
});

describe('sessions and addresses', () => {
  it('start from the stored session and keep it up to date', async () => {
    const store = new Map<string, string>([[SESSION_KEY, JSON.stringify(session('stored'))]]);
    vi.stubGlobal('localStorage', {
      getItem: (k: string) => store.get(k) ?? null,
      setItem: (k: string, v: string) => store.set(k, v),
      removeItem: (k: string) => store.delete(k),
    });
    const backend = new RecorderBackend(undefined, { transport: recording().transport });
    expect(backend.session()?.token).toBe('stored');
    backend.adopt(session('adopted'));
    expect(JSON.parse(store.get(SESSION_KEY)!).token).toBe('adopted');
    backend.signOut();
    expect([store.has(SESSION_KEY), backend.session()]).toEqual([false, null]);
  });

  it('carry the token in the stream addresses, encoded, and none without a session', () => {
    const { backend } = backendWith(session('a+b/c'), recording());
    expect(backend.eventStreamUrl()).toBe('/v1/events/stream?access_token=a%2Bb%2Fc');
    expect(backend.talkUrl('cam 1')).toBe('/v1/cameras/cam%201/talk/stream?access_token=a%2Bb%2Fc');
    expect(backend.liveUrl('a?b')).toBe('/hls/a%3Fb/index.m3u8');
    backend.signOut();
    expect([backend.eventStreamUrl(), backend.talkUrl('c')]).toEqual([null, null]);
  });
});
