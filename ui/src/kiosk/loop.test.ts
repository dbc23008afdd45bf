import { describe, expect, it, vi } from 'vitest';
import type { ScreenKey } from './keyStore';
import type { ScreenLink } from './link';
import { runKioskLoop, type KioskState, type LoopDeps } from './loop';

vi.mock('./deviceSignIn', () => ({ deviceSignIn: vi.fn() }));
vi.mock('../core/backend', () => ({ RecorderBackend: class {} }));
const { deviceSignIn } = await import('./deviceSignIn');
const signIn = vi.mocked(deviceSignIn);

const session = { token: 't', expires_at_ms: 1, username: 'Hall', is_admin: false, must_change_password: false };

/** A loop on a virtual clock: each wait moves the clock on at once. */
function harness(link: Partial<ScreenLink>, stored: ScreenKey | null = null) {
  let t = Date.parse('2026-03-01T10:00:00Z');
  const states: KioskState[] = [];
  const store = {
    key: stored,
    load: async () => store.key,
    save: vi.fn(async (key: ScreenKey) => void (store.key = key)),
    forget: vi.fn(async () => void (store.key = null)),
    create: vi.fn(async () => (store.key = { privateKey: {} as CryptoKey, publicKey: `pk${store.create.mock.calls.length}` })),
  };
  let stop = false;
  const deps: LoopDeps = {
    link: link as ScreenLink,
    store,
    name: 'Screen',
    now: () => t,
    sleep: async (ms) => void (t += ms),
    set: (s) => {
      states.push(s);
      // A loop that never settles fails its test instead of running on.
      if (states.length > 500) stop = true;
    },
    current: () => !stop,
  };
  return { deps, store, states, stopAfter: () => (stop = true), time: () => t };
}

describe('the kiosk loop', () => {
  it('pairs, takes the request id when the approval has no device id, and signs in', async () => {
    signIn.mockResolvedValueOnce(session);
    let polls = 0;
    const h = harness({
      request: async () => ({ request_id: 'pr-1', code: '123456' }),
      poll: async () => (++polls < 3 ? { status: 'pending' } : { status: 'approved', device_id: '' }),
    });
    await runKioskLoop(h.deps);
    expect(h.store.key?.deviceId).toBe('pr-1');
    expect(h.states.map((s) => s.kind)).toEqual(['pairing', 'signing', 'wall']);
  });

  it('stops polling 60 s after a pairing ends and asks for a new code', async () => {
    const requested: number[] = [];
    const h = harness({
      request: async () => {
        requested.push(h.time());
        if (requested.length === 2) h.stopAfter();
        return { request_id: `pr-${requested.length}`, code: '111222', expires_at: new Date(h.time() + 300_000).toISOString() };
      },
      poll: async () => ({ status: 'pending' }),
    });
    await runKioskLoop(h.deps);
    expect(requested[1] - requested[0]).toBeGreaterThanOrEqual(360_000);
    expect(requested[1] - requested[0]).toBeLessThan(360_000 + 3_000);
  });

  it('keeps the code up with a trouble line while polls fail', async () => {
    let polls = 0;
    const h = harness({
      request: async () => ({ request_id: 'pr-1', code: '123456' }),
      poll: async () => {
        if (++polls === 3) h.stopAfter();
        throw { kind: 'network', message: 'down' };
      },
    });
    await runKioskLoop(h.deps);
    expect(h.states.at(-1)).toMatchObject({ kind: 'pairing', trouble: true });
  });

  it('forgets a key the recorder refuses and pairs again with a new one', async () => {
    signIn.mockRejectedValueOnce({ kind: 'unauthorized' });
    const h = harness(
      {
        request: async () => {
          h.stopAfter();
          return { request_id: 'pr-9', code: '654321' };
        },
      },
      { privateKey: {} as CryptoKey, publicKey: 'old', deviceId: 'scr-1' },
    );
    await runKioskLoop(h.deps);
    expect(h.store.forget).toHaveBeenCalled();
    expect(h.store.key?.publicKey).toBe('pk1');
  });

  it('backs off from 2 s, doubling, while the recorder cannot be reached', async () => {
    let tries = 0;
    const h = harness({
      request: async () => {
        if (++tries === 4) h.stopAfter();
        throw { kind: 'network', message: 'down' };
      },
    });
    await runKioskLoop(h.deps);
    const retries = h.states.filter((s) => s.kind === 'signing').map((s) => (s.kind === 'signing' ? s.retryAt : 0));
    const start = Date.parse('2026-03-01T10:00:00Z');
    expect(retries).toEqual([start + 2_000, start + 6_000, start + 14_000, start + 30_000]);
  });
});
