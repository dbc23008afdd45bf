// The gate with the built core module and a scripted recorder: which screen
// it shows for which session, when a session ends by itself, and the set-up
// check before sign-in.
import { act, cleanup, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { RecorderBackend } from '../core/backend';
import { json, recording, session } from '../core/testing';
import type { TransportRequest } from '../core/backend';
import type { ConsoleSession } from '../core/wasm';
import { loadCore } from '../core/testing';
import { SESSION_CHECK_MS, SessionGate } from './SessionGate';

beforeAll(loadCore);
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  location.hash = '';
});

const ENDED = 'Your session has ended. Sign in again to continue.';
const paths = (sent: TransportRequest[]) => sent.map((r) => `${r.method} ${r.path}`);

function showGate(start: ConsoleSession | null, answer: (r: TransportRequest) => Response = () => json(200, { setup_required: false })) {
  const rec = recording(answer);
  const backend = new RecorderBackend(start, { transport: rec.transport });
  const signedIn = vi.fn(({ session, fresh, onSignOut }: { session: ConsoleSession; fresh: boolean; onSignOut: () => void }) => (
    <div>
      <p>console of {session.username}{fresh ? ', fresh' : ''}</p>
      <button onClick={onSignOut}>Sign out</button>
    </div>
  ));
  const firstRunSetup = vi.fn(({ onSession }: { onSession: (s: ConsoleSession) => void }) => (
    <button onClick={() => onSession(session('owner'))}>finish set-up</button>
  ));
  render(<SessionGate backend={backend} signedIn={signedIn} firstRunSetup={firstRunSetup} />);
  return { backend, sent: rec.sent, signedIn, firstRunSetup };
}

describe('SessionGate', () => {
  it('a stored session that ran out while the page was closed starts with the set-up check, not the notice', async () => {
    const { sent } = showGate(session('tok', -1000));
    await screen.findByRole('heading', { name: 'Sign in' });
    expect(screen.queryByText(ENDED)).toBeNull();
    expect(paths(sent)).toContain('GET /v1/system/setup-status');
  });

  it('notices a session that runs out while open within 30 s, and skips the set-up check', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { sent } = showGate(session('tok', 45_000));
    expect(screen.getByText('console of ann')).toBeTruthy();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(SESSION_CHECK_MS);
    });
    expect(screen.getByText('console of ann')).toBeTruthy();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(SESSION_CHECK_MS);
    });
    expect(screen.getByText(ENDED)).toBeTruthy();
    expect(paths(sent)).not.toContain('GET /v1/system/setup-status');
  });

  it('the recorder refusing the session shows the sign-in with the notice; signing out shows it without', async () => {
    const { backend } = showGate(session());
    act(() => backend.onSignedOut?.());
    expect(await screen.findByText(ENDED)).toBeTruthy();

    cleanup();
    const second = showGate(session());
    act(() => screen.getByRole('button', { name: 'Sign out' }).click());
    await screen.findByRole('heading', { name: 'Sign in' });
    expect(screen.queryByText(ENDED)).toBeNull();
    expect(second.backend.session()).toBeNull();
  });

  it('a session that must change its password never reaches the console', async () => {
    const { sent, signedIn } = showGate({ ...session(), must_change_password: true });
    expect(screen.getByRole('heading', { name: 'Set a new password' })).toBeTruthy();
    expect(signedIn).not.toHaveBeenCalled();
    expect(sent).toEqual([]);
  });

  it('removes its refusal hook when it goes away', async () => {
    const { backend } = showGate(session());
    expect(backend.onSignedOut).not.toBeNull();
    cleanup();
    await waitFor(() => expect(backend.onSignedOut).toBeNull());
  });
});

describe('the set-up check before sign-in', () => {
  it.each<[string, () => Response, 'setup' | 'login']>([
    ['set-up required', () => json(200, { setup_required: true }), 'setup'],
    ['set-up required but paired', () => json(200, { setup_required: true, paired: true }), 'login'],
    ['set-up done', () => json(200, { setup_required: false }), 'login'],
    ['no such path', () => json(404, { error: 'not found' }), 'login'],
    ['the page instead of JSON', () => new Response('<!doctype html><title>x</title>', { status: 200 }), 'login'],
  ])('%s shows the %s view', async (_, answer, view) => {
    showGate(null, answer);
    if (view === 'setup') await screen.findByRole('button', { name: 'finish set-up' });
    else await screen.findByRole('heading', { name: 'Sign in' });
  });

  it('a first set-up opens the console as fresh', async () => {
    showGate(null, (r) => (r.path === '/v1/system/setup-status' ? json(200, { setup_required: true }) : json(404, {})));
    const finish = await screen.findByRole('button', { name: 'finish set-up' });
    act(() => finish.click());
    await waitFor(() => expect(screen.getByText('console of ann, fresh')).toBeTruthy());
  });

  it('the cloud sign-in return skips the check', async () => {
    location.hash = '#/auth/cloud?code=c&state=s';
    const { sent } = showGate(null);
    await screen.findByRole('heading', { name: 'Sign in with Torvena' });
    expect(paths(sent)).not.toContain('GET /v1/system/setup-status');
  });
});
