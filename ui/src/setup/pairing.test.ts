import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PairingCode } from '../core/api';
import type { ConsoleSession } from '../core/wasm';
import { FINISH_MS, PairingFlow, type PairingDeps, type PairingState } from './pairing';

const failure = (status: number) => ({ kind: 'server' as const, status, message: `status ${status}` });
const SESSION: ConsoleSession = { token: 't', expires_at_ms: 1, username: 'owner', is_admin: true, must_change_password: false };
const code = (token: string | undefined, n = 1) => ({ code: `C${n}`, setup_token: token, expires_at: new Date(Date.now() + 600_000).toISOString() });

function harness(codes: (() => Promise<PairingCode | null>)[], finishes: (() => Promise<ConsoleSession | null>)[]) {
  const states: PairingState[] = [];
  const deps = {
    pairingCode: vi.fn(() => (codes.shift() ?? (() => Promise.resolve(code('later', 9))))()),
    finish: vi.fn((_token: string) => (finishes.shift() ?? (() => Promise.resolve(null)))()),
    onSession: vi.fn(),
    onSignIn: vi.fn(),
    onOffline: vi.fn(),
    onChange: (s: PairingState) => states.push(s),
  } satisfies PairingDeps;
  const flow = new PairingFlow(deps);
  return { flow, deps, last: () => states[states.length - 1] };
}

const ok = <T,>(value: T) => () => Promise.resolve(value);
const fail = (status: number) => () => Promise.reject(failure(status));

describe('PairingFlow', () => {
  beforeEach(() => vi.useFakeTimers({ now: Date.parse('2026-05-01T10:00:00Z') }));
  afterEach(() => vi.useRealTimers());

  it('asks the recorder every 2 s, first 2 s after the code, and hands over the session once', async () => {
    const { flow, deps, last } = harness([ok(code('tok'))], [ok(null), ok(SESSION), ok(SESSION)]);
    await flow.ask();
    expect(last()).toMatchObject({ busy: false, pairing: { code: 'C1' }, expiresAt: Date.now() + 600_000 });
    await vi.advanceTimersByTimeAsync(FINISH_MS - 1);
    expect(deps.finish).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(deps.finish).toHaveBeenCalledWith('tok');
    await vi.advanceTimersByTimeAsync(FINISH_MS * 5);
    expect(deps.finish).toHaveBeenCalledTimes(2);
    expect(deps.onSession).toHaveBeenCalledTimes(1);
    expect(deps.onSession).toHaveBeenCalledWith(SESSION);
  });

  it('never overlaps two finish calls', async () => {
    let release: (s: ConsoleSession | null) => void = () => {};
    const slow = () => new Promise<ConsoleSession | null>((resolve) => (release = resolve));
    const { flow, deps } = harness([ok(code('tok'))], [slow]);
    await flow.ask();
    await vi.advanceTimersByTimeAsync(FINISH_MS * 4);
    expect(deps.finish).toHaveBeenCalledTimes(1);
    release(null);
    await vi.advanceTimersByTimeAsync(FINISH_MS);
    expect(deps.finish).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['410 brings a new code and polls its token', 410, { replaced: false, pairing: { code: 'C2' } }, ['tok', 'tok2', 'tok2']],
    ['404 marks the code replaced and stops', 404, { replaced: true }, ['tok']],
    ['401 marks the code replaced and stops', 401, { replaced: true }, ['tok']],
    ['a 500 is ignored and retried', 500, { replaced: false, pairing: { code: 'C1' } }, ['tok', 'tok', 'tok']],
  ])('finish answer: %s', async (_name, status, state, tokens) => {
    const { flow, deps, last } = harness([ok(code('tok')), ok(code('tok2', 2))], [fail(status)]);
    await flow.ask();
    await vi.advanceTimersByTimeAsync(FINISH_MS * 3);
    expect(last()).toMatchObject(state);
    expect(deps.finish.mock.calls.map(([t]) => t)).toEqual(tokens);
  });

  it('a 409 from finish sends the person to sign in and stops polling', async () => {
    const { flow, deps } = harness([ok(code('tok'))], [fail(409)]);
    await flow.ask();
    await vi.advanceTimersByTimeAsync(FINISH_MS * 3);
    expect(deps.onSignIn).toHaveBeenCalledTimes(1);
    expect(deps.finish).toHaveBeenCalledTimes(1);
  });

  it.each([
    [409, 'onSignIn'],
    [502, 'onOffline'],
    [503, 'onOffline'],
    [504, 'onOffline'],
  ] as const)('a pairing-code answer %i calls %s', async (status, callback) => {
    const { flow, deps } = harness([fail(status)], []);
    await flow.ask();
    expect(deps[callback]).toHaveBeenCalledTimes(1);
  });

  it('another pairing-code failure is kept as the error, with no code', async () => {
    const { flow, last } = harness([fail(403)], []);
    await flow.ask();
    expect(last()).toMatchObject({ pairing: null, busy: false, error: { status: 403 } });
  });

  it('does not poll a code without a token, nor after the view is gone', async () => {
    const { flow, deps } = harness([ok(code(undefined))], []);
    await flow.ask();
    await vi.advanceTimersByTimeAsync(FINISH_MS * 3);
    expect(deps.finish).not.toHaveBeenCalled();

    const second = harness([ok(code('tok'))], [ok(SESSION)]);
    await second.flow.ask();
    second.flow.stop();
    await vi.advanceTimersByTimeAsync(FINISH_MS * 3);
    expect(second.deps.finish).not.toHaveBeenCalled();
    expect(second.deps.onSession).not.toHaveBeenCalled();
  });

  it('ignores a session that arrives after the view was left', async () => {
    let release: (s: ConsoleSession | null) => void = () => {};
    const { flow, deps } = harness([ok(code('tok'))], [() => new Promise((resolve) => (release = resolve))]);
    await flow.ask();
    await vi.advanceTimersByTimeAsync(FINISH_MS);
    flow.stop();
    release(SESSION);
    await vi.advanceTimersByTimeAsync(0);
    expect(deps.onSession).not.toHaveBeenCalled();
  });

  it('asks for one code at a time', async () => {
    const { flow, deps } = harness([ok(code('tok'))], []);
    await Promise.all([flow.ask(), flow.ask()]);
    expect(deps.pairingCode).toHaveBeenCalledTimes(1);
  });
});
