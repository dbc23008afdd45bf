// The cloud sign-in's return page with the built core module and a scripted
// recorder: which returns reach the recorder, and how each failure reads.
import { cleanup, render, screen } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { RecorderBackend, type TransportRequest } from '../core/backend';
import { json, recording } from '../core/testing';
import { CLOUD_SIGNIN_KEY } from './cloud';
import { CloudSignInCallback } from './CloudSignInCallback';
import { loadCore } from '../core/testing';

beforeAll(loadCore);
afterEach(() => {
  cleanup();
  sessionStorage.clear();
  localStorage.clear();
});

const STATE = 'AbCdEfGhIjKlMnOpQrStUv';
const pending = { state: STATE, verifier: 'the-verifier', redirect_uri: 'https://rec.example/#/auth/cloud' };

function open(hash: string, answer: (r: TransportRequest) => Response, stored: unknown = pending) {
  if (stored) sessionStorage.setItem(CLOUD_SIGNIN_KEY, JSON.stringify(stored));
  history.replaceState(null, '', `/console?x=1${hash}`);
  const rec = recording(answer);
  const saved: unknown[] = [];
  const backend = new RecorderBackend(null, { transport: rec.transport, save: (s) => saved.push(s) });
  const onSession = vi.fn();
  render(<CloudSignInCallback backend={backend} onSession={onSession} onBack={() => {}} />);
  return { sent: rec.sent, onSession, backend, saved };
}

const session = { access_token: 'tok', expires_at: '2099-01-01T00:00:00Z', user: { username: 'owner@example.com', role: 'owner' } };

describe('CloudSignInCallback', () => {
  it('exchanges the code with the pending verifier, keeps the session and leaves the return address', async () => {
    const { sent, onSession, backend } = open(`#/auth/cloud?code=abc&state=${STATE}`, () => json(200, session));
    await vi.waitFor(() => expect(onSession).toHaveBeenCalledOnce());
    expect(location.pathname + location.search + location.hash).toBe('/console?x=1#/');
    expect(sent.map((r) => [r.path, JSON.parse(r.body as string)])).toEqual([
      ['/v1/auth/cloud-code', { code: 'abc', code_verifier: 'the-verifier', redirect_uri: pending.redirect_uri }],
    ]);
    expect(onSession.mock.calls[0][0]).toMatchObject({ token: 'tok', username: 'owner@example.com', is_admin: true });
    expect(backend.session()?.token).toBe('tok');
    expect(sessionStorage.getItem(CLOUD_SIGNIN_KEY)).toBeNull();
  });

  it.each([
    ['a cancelled sign-in', '?error=access_denied&state=' + STATE, pending, 'You cancelled signing in with Torvena.'],
    ['a refused sign-in', '?error=server_error', pending, 'Torvena did not sign you in. Start again.'],
    ['no pending sign-in', `?code=abc&state=${STATE}`, null, 'This sign-in was not started from this page, so it was stopped. Start again with Sign in with Torvena.'],
    ['another state', '?code=abc&state=AbCdEfGhIjKlMnOpQrStUw', pending, 'This sign-in was not started from this page, so it was stopped. Start again with Sign in with Torvena.'],
    ['no state', '?code=abc', pending, 'This sign-in was not started from this page, so it was stopped. Start again with Sign in with Torvena.'],
    ['no code', `?state=${STATE}`, pending, 'Torvena sent no sign-in code. Start again.'],
  ])('%s stops without asking the recorder', async (_, query, stored, sentence) => {
    const { sent } = open(`#/auth/cloud${query}`, () => json(200, session), stored);
    expect((await screen.findByRole('alert')).textContent).toBe(sentence);
    expect(sent).toEqual([]);
    expect(screen.getByRole('button', { name: 'Back to sign in' })).toBeTruthy();
  });

  it.each([
    [503, 'The recorder cannot reach Torvena right now. Sign in with your password or your offline password.'],
    [403, 'Torvena did not confirm this sign-in. Your account may no longer have access to this recorder; ask its owner.'],
    [410, 'This sign-in took too long or was already used. Start again.'],
    [500, 'Exchange failed'],
  ])('a recorder answer %i reads as its sentence', async (status, sentence) => {
    const { saved } = open(`#/auth/cloud?code=abc&state=${STATE}`, () => json(status, { error: 'exchange failed' }));
    expect((await screen.findByRole('alert')).textContent).toBe(sentence);
    expect(saved).toEqual([]);
  });
});
