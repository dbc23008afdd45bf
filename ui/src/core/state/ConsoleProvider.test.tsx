// The console state against a scripted recorder: what it asks and when, the
// event stream's settling timer, capabilities asked once, permissions before
// and after the recorder answers, acknowledgements and navigation.
import { act, cleanup, render } from '@testing-library/preact';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { RecorderBackend, type TransportRequest } from '../backend';
import { json, recording, session } from '../testing';
import { loadCore } from '../testing';
import { ConsoleProvider, useConsole, useConsoleEvents, useConsoleNavigation, type ConsoleContextValue } from './ConsoleProvider';
import { PREFS_NOT_READ, PREFS_RETRY_MS } from './prefs';

beforeAll(loadCore);

// The one event stream the provider opens, driven by the test.
class FakeStream {
  static last: FakeStream | null = null;
  onmessage: (() => void) | null = null;
  closed = false;
  constructor(readonly url: string) {
    FakeStream.last = this;
  }
  close() {
    this.closed = true;
  }
}

const CAMERAS = [
  { id: 'c2', name: 'cam_10', display_name: 'Cam 10', source_url: 'rtsp://10.0.0.2/s', runtime: { available: true } },
  { id: 'c1', name: 'cam_2', display_name: 'Cam 2', source_url: 'rtsp://10.0.0.1/s', runtime: { available: true } },
];
const EVENT = { id: 'e1', camera_id: 'c1', type_id: 'person', occurred_at: '2024-05-01T12:00:00Z', severity: 'critical', source: 'd' };

type Answer = (r: TransportRequest) => Response | Promise<Response> | undefined;

/** A recorder with cameras, events and alerts; `override` answers first. */
function recorder(override: Answer = () => undefined) {
  return recording((r) => {
    const given = override(r);
    if (given) return given;
    const path = r.path.split('?')[0];
    if (path === '/v1/auth/me') return json(200, { user: { camera_scope: 'all' }, permissions: ['system.settings.write'] });
    if (path === '/v1/cameras') return json(200, { items: CAMERAS });
    if (path === '/v1/events') return json(200, { items: [EVENT] });
    if (path === '/v1/system/alerts') return json(200, { items: [{ id: 'a1', acknowledged: false }], unacknowledged_count: 1 });
    if (path === '/v1/system/settings') return json(200, { settings: { site_name: 'Shop' } });
    if (path === '/v1/ai/inbox') return json(200, { waiting: 4 });
    return json(200, {});
  });
}

let seen: ConsoleContextValue;
function Probe() {
  seen = useConsole();
  return null;
}

async function mount(answer?: Answer, options: { admin?: boolean; screen?: boolean } = {}) {
  const rec = recorder(answer);
  const s = { ...session(), is_admin: options.admin ?? true };
  const backend = new RecorderBackend(s, { transport: rec.transport });
  const view = render(
    <ConsoleProvider backend={backend} session={s} screen={options.screen}>
      <Probe />
    </ConsoleProvider>,
  );
  await settle();
  return { rec, view };
}

const settle = () => act(async () => void (await vi.advanceTimersByTimeAsync(0)));
// Renders are flushed when an act() ends, so time passes in steps that each let the page render.
const STEP_MS = 100;
async function pass(ms: number) {
  for (let left = ms; left > 0; left -= STEP_MS) {
    await act(async () => void (await vi.advanceTimersByTimeAsync(Math.min(STEP_MS, left))));
  }
}
const count = (sent: TransportRequest[], path: string) => sent.filter((r) => r.path.split('?')[0] === path).length;

beforeEach(() => {
  vi.useFakeTimers();
  vi.stubGlobal('EventSource', FakeStream);
  FakeStream.last = null;
  history.replaceState(null, '', '#/live');
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('ConsoleProvider periods', () => {
  it('loads everything at mount and polls each list on its own period', async () => {
    let meFails = true;
    const { rec } = await mount((r) => (r.path === '/v1/auth/me' && meFails ? json(500, { error: 'busy' }) : undefined));
    const once = ['/v1/me/prefs', '/v1/recording-policies', '/v1/system/settings'];
    const polled = ['/v1/cameras', '/v1/events', '/v1/system/alerts', '/v1/ai/inbox', '/v1/auth/me'];
    const tally = () => Object.fromEntries([...once, ...polled].map((p) => [p, count(rec.sent, p)]));
    // Both event lists, the latest events and the latest alerts, are read together.
    expect(tally()).toEqual({
      '/v1/me/prefs': 1, '/v1/recording-policies': 1, '/v1/system/settings': 1,
      '/v1/cameras': 1, '/v1/events': 2, '/v1/system/alerts': 1, '/v1/ai/inbox': 1, '/v1/auth/me': 1,
    });
    meFails = false;
    await pass(60_000);
    expect(tally()).toEqual({
      '/v1/me/prefs': 1, '/v1/recording-policies': 1, '/v1/system/settings': 1,
      // every 10 s, every 30 s (two lists each), every 30 s, every 20 s
      '/v1/cameras': 7, '/v1/events': 6, '/v1/system/alerts': 3, '/v1/ai/inbox': 4,
      // the failed answer is asked again once after 15 s, then never
      '/v1/auth/me': 2,
    });
  });

  it('reads the events once, 800 ms after the last of a burst of stream messages', async () => {
    const { rec, view } = await mount();
    const stream = FakeStream.last!;
    expect(stream.url).toBe('/v1/events/stream?access_token=tok');
    const before = count(rec.sent, '/v1/events');
    for (let i = 0; i < 5; i++) {
      stream.onmessage!();
      await pass(300);
    }
    expect(count(rec.sent, '/v1/events')).toBe(before);
    await pass(500);
    expect(count(rec.sent, '/v1/events')).toBe(before + 2);
    act(() => view.unmount());
    expect(stream.closed).toBe(true);
  });

  it('asks capabilities again after a refusal but not after a 404', async () => {
    const { rec } = await mount((r) => {
      if (r.path === '/v1/cameras/c1/capabilities') return json(500, { error: 'busy' });
      if (r.path === '/v1/cameras/c2/capabilities') return json(404, { error: 'none' });
      return undefined;
    });
    await pass(20_000);
    expect(count(rec.sent, '/v1/cameras/c1/capabilities')).toBe(3);
    expect(count(rec.sent, '/v1/cameras/c2/capabilities')).toBe(1);
    expect(count(rec.sent, '/v1/cameras/c2/health')).toBe(3);
    await act(async () => seen.refreshCameras(['c2']));
    await settle();
    expect(count(rec.sent, '/v1/cameras/c2/capabilities')).toBe(2);
  });

  it.each([false, true])("knows a camera's streams only once its first probe answered or failed (screen mode %s)", async (screen) => {
    let answer!: (r: Response) => void;
    const held = new Promise<Response>((resolve) => (answer = resolve));
    const probe = screen ? 'streams' : 'capabilities';
    await mount((r) => {
      if (r.path === `/v1/cameras/c1/${probe}`) return held;
      if (r.path === `/v1/cameras/c2/${probe}`) return json(500, { error: 'busy' });
      return undefined;
    }, { screen });
    expect(seen.camera('c1')?.streamsPending).toBe(true);
    expect(seen.camera('c2')).toMatchObject({ hasSub: false });
    expect(seen.camera('c2')?.streamsPending).toBeUndefined();

    answer(json(200, screen ? { low_stream_token: 't' } : { vendor: { sub_stream_uri: 'rtsp://10.0.0.1/sub' } }));
    await settle();
    expect(seen.camera('c1')).toMatchObject({ hasSub: true });
    expect(seen.camera('c1')?.streamsPending).toBeUndefined();
  });

  it('lets camera loads overlap: the last answer to arrive wins, even a slow first one', async () => {
    let answerFirst: (r: Response) => void = () => {};
    let calls = 0;
    const { rec } = await mount((r) => {
      if (r.path.split('?')[0] !== '/v1/cameras') return undefined;
      calls++;
      if (calls === 1) return new Promise<Response>((resolve) => (answerFirst = resolve));
      return json(200, { items: [CAMERAS[0]] });
    });
    expect(seen.camerasLoaded).toBe(false);
    await act(async () => seen.refreshCameras());
    await settle();
    expect(seen.cameras.map((c) => c.id)).toEqual(['c2']);
    answerFirst(json(200, { items: CAMERAS }));
    await settle();
    expect(seen.cameras.map((c) => c.id)).toEqual(['c1', 'c2']);
    expect(count(rec.sent, '/v1/cameras')).toBe(2);
  });

  it('shows a camera list that takes longer than the polling period to answer', async () => {
    const { rec } = await mount((r) => {
      if (r.path.split('?')[0] !== '/v1/cameras') return undefined;
      return new Promise<Response>((resolve) => setTimeout(() => resolve(json(200, { items: CAMERAS })), 12_000));
    });
    await pass(12_000);
    expect(seen.camerasLoaded).toBe(true);
    expect(seen.cameras.map((c) => c.id)).toEqual(['c1', 'c2']);
    expect(count(rec.sent, '/v1/cameras')).toBe(2);
  });

  it("shows the list before every camera's health has answered, then merges each health as it arrives", async () => {
    let answerHealth: (r: Response) => void = () => {};
    await mount((r) => {
      if (r.path === '/v1/cameras/c1/health') return new Promise<Response>((resolve) => (answerHealth = resolve));
      if (r.path === '/v1/cameras/c2/health') return json(200, { rtsp_state: 'failed', last_error: 'timeout' });
      return undefined;
    });
    expect(seen.cameras.map((c) => [c.id, c.lastError])).toEqual([['c1', ''], ['c2', 'timeout']]);
    answerHealth(json(200, { rtsp_state: 'failed', last_error: 'refused' }));
    await settle();
    expect(seen.camera('c1')?.lastError).toBe('refused');
  });

  it('sorts cameras by name with numbers read as numbers', async () => {
    await mount();
    expect(seen.camerasLoaded).toBe(true);
    expect(seen.cameras.map((c) => c.name)).toEqual(['Cam 2', 'Cam 10']);
    expect(seen.camera('c1')?.name).toBe('Cam 2');
    expect(seen.camera('')).toBeUndefined();
    expect(seen.siteName).toBe('Shop');
  });
});

describe('ConsoleProvider permissions', () => {
  it("trusts the session's administrator flag only until the recorder says", async () => {
    let answerMe: (r: Response) => void = () => {};
    const me = new Promise<Response>((resolve) => (answerMe = resolve));
    const rec = recorder();
    const s = session();
    const backend = new RecorderBackend(s, {
      transport: (r) => (r.path === '/v1/auth/me' ? me : rec.transport(r)),
    });
    render(
      <ConsoleProvider backend={backend} session={s}>
        <Probe />
      </ConsoleProvider>,
    );
    await settle();
    expect(seen.can('clip.create')).toBe(true);
    answerMe(json(200, { user: { camera_scope: 'listed' }, permissions: ['camera.read'] }));
    await settle();
    expect(seen.can('clip.create')).toBe(false);
    expect(seen.can('camera.read')).toBe(true);
    expect(seen.limited).toBe(true);
  });

  it('shows no assistant count to a user who may not manage the assistant', async () => {
    const { rec } = await mount((r) => (r.path === '/v1/auth/me' ? json(200, { permissions: [] }) : undefined), { admin: false });
    await pass(40_000);
    expect(count(rec.sent, '/v1/ai/inbox')).toBe(0);
    expect(seen.assistantWaiting).toBe(0);
  });

  it('in screen mode asks no user, events or alerts, and probes streams instead of capabilities', async () => {
    const { rec } = await mount(
      (r) => (r.path.endsWith('/streams') ? json(200, { streams: [{ available: true }, { available: true }] }) : undefined),
      { screen: true },
    );
    await pass(30_000);
    for (const path of ['/v1/auth/me', '/v1/events', '/v1/system/alerts', '/v1/ai/inbox', '/v1/cameras/c1/capabilities', '/v1/cameras/c1/health'])
      expect(count(rec.sent, path)).toBe(0);
    expect(FakeStream.last).toBeNull();
    expect(seen.can('camera.read')).toBe(false);
    expect(seen.camera('c1')?.hasSub).toBe(true);
    expect(count(rec.sent, '/v1/cameras/c1/streams')).toBe(1);
  });
});

describe('ConsoleProvider acknowledgements', () => {
  it('marks at once, counts unread over both lists, and skips recorder alerts a recorder lacks', async () => {
    const { rec } = await mount((r) => (r.path.startsWith('/v1/system/alerts') ? json(404, { error: 'no' }) : undefined));
    expect(seen.unread).toBe(1);
    await act(() => seen.acknowledgeAll());
    expect(seen.unread).toBe(0);
    expect(count(rec.sent, '/v1/events/acknowledge-all')).toBe(1);
    expect(count(rec.sent, '/v1/system/alerts/acknowledge-all')).toBe(0);
  });

  it('passes a failed acknowledgement on and still reloads the events', async () => {
    const { rec } = await mount((r) => (r.path === '/v1/events/e1/acknowledge' ? json(500, { error: 'busy' }) : undefined));
    expect(seen.unread).toBe(2);
    const before = count(rec.sent, '/v1/events');
    let outcome: Promise<unknown> = Promise.resolve();
    act(() => void (outcome = seen.acknowledge('e1').catch((error: unknown) => error)));
    expect(seen.alerts[0].acknowledged).toBe(true);
    expect(seen.unread).toBe(1);
    await settle();
    expect(await outcome).toMatchObject({ kind: 'server', status: 500 });
    expect(count(rec.sent, '/v1/events')).toBe(before + 2);
  });
});

describe('ConsoleProvider navigation', () => {
  it('follows the hash and moves between sections', async () => {
    history.replaceState(null, '', '#/memory');
    const length = history.length;
    await mount();
    expect(location.hash).toBe('#/assistant/memory');
    expect(history.length).toBe(length);
    expect(seen.route).toBe('assistant');
    expect(seen.assistantAt).toEqual({ section: 'memory', id: null });

    act(() => seen.setAlertsOpen(true));
    act(() => seen.go('map'));
    expect(location.hash).toBe('#/map');
    expect(seen).toMatchObject({ route: 'map', alertsOpen: false });

    act(() => seen.goAssistant('chat', 'a/b'));
    expect(location.hash).toBe('#/assistant/c/a%2Fb');
    expect(seen.assistantAt).toEqual({ section: 'chat', id: 'a/b' });

    act(() => seen.openPlayback('c1', 1000));
    const first = seen.playTarget!;
    act(() => seen.openPlayback('c1', 1000));
    expect(seen.route).toBe('playback');
    expect(seen.playTarget!.seq).not.toBe(first.seq);

    act(() => seen.openLive('c2'));
    expect(seen).toMatchObject({ route: 'live', liveFocus: 'c2' });
  });
});

describe('ConsoleProvider preferences', () => {
  const PREFS = '/v1/me/prefs';
  const stored = { saved_views: [{ id: 'v1', name: 'Yard', cameras: ['c1'] }] };
  const append = (stored: unknown) => [...(Array.isArray(stored) ? stored : []), { id: 'v2', name: 'Door', cameras: ['c2'] }];
  const puts = (sent: TransportRequest[]) => sent.filter((r) => r.method === 'PUT').map((r) => String(r.body));
  const reads = (sent: TransportRequest[]) => sent.filter((r) => r.method === 'GET' && r.path === PREFS).length;

  it('writes nothing while the read fails, reads again until it succeeds, then writes from what was read', async () => {
    let readFails = true;
    const { rec } = await mount((r) => (r.path === PREFS && r.method === 'GET' ? (readFails ? json(503, { error: 'busy' }) : json(200, stored)) : undefined));
    expect(seen.prefsStatus).toBe('failed');
    let refusal: unknown;
    await act(async () => void (await seen.setPref('saved_views', append).catch((e: unknown) => (refusal = e))));
    expect(refusal).toEqual(new Error(PREFS_NOT_READ));
    expect(puts(rec.sent)).toEqual([]);

    readFails = false;
    await pass(PREFS_RETRY_MS);
    expect(reads(rec.sent)).toBe(2);
    expect(seen.prefsStatus).toBe('ready');
    await act(async () => void (await seen.setPref('saved_views', append)));
    expect(JSON.parse(puts(rec.sent)[0])).toEqual({ saved_views: [...stored.saved_views, { id: 'v2', name: 'Door', cameras: ['c2'] }] });
    await pass(60_000);
    expect(reads(rec.sent)).toBe(2);
  });

  it('a write asked for during the first read waits for it; a refused write puts the value back and fails', async () => {
    let answerRead: (r: Response) => void = () => {};
    const { rec } = await mount((r) => {
      if (r.path === PREFS && r.method === 'GET') return new Promise<Response>((done) => (answerRead = done));
      if (r.method === 'PUT') return json(500, { error: 'disk full' });
    });
    expect(seen.prefsStatus).toBe('loading');
    let failure: unknown;
    let written: Promise<void> | undefined;
    act(() => void (written = seen.setPref('saved_views', append).catch((e: unknown) => void (failure = e))));
    await settle();
    expect(puts(rec.sent)).toEqual([]);

    await act(async () => {
      answerRead(json(200, stored));
      await written;
    });
    // Made from the list that was read, refused, and the list shown is the stored one again.
    expect(JSON.parse(puts(rec.sent)[0]).saved_views).toHaveLength(2);
    expect(failure).toMatchObject({ kind: 'server', status: 500 });
    expect(seen.prefs).toEqual(stored);
  });
});

describe('ConsoleProvider parts', () => {
  it('renders a reader of one part again only when that part changed', async () => {
    const renders = { navigation: 0, events: 0 };
    function NavigationReader() {
      useConsoleNavigation();
      renders.navigation++;
      return null;
    }
    function EventsReader() {
      useConsoleEvents();
      renders.events++;
      return null;
    }
    const rec = recorder();
    const s = session();
    const backend = new RecorderBackend(s, { transport: rec.transport });
    render(
      <ConsoleProvider backend={backend} session={s}>
        <Probe />
        <NavigationReader />
        <EventsReader />
      </ConsoleProvider>,
    );
    await settle();
    const before = { ...renders };

    await act(async () => void (await seen.acknowledge('e1')));
    await pass(10_000);
    expect(renders.events).toBeGreaterThan(before.events);
    expect(renders.navigation).toBe(before.navigation);

    await act(async () => seen.go('map'));
    expect(renders.navigation).toBe(before.navigation + 1);
  });
});
