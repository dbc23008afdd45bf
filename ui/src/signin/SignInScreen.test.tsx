// The sign-in form with the built core module and a scripted recorder.
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { RecorderBackend, type TransportRequest } from '../core/backend';
import { json, recording } from '../core/testing';
import { SignInScreen } from './SignInScreen';
import { loadCore } from '../core/testing';

beforeAll(loadCore);
afterEach(cleanup);

function show(answer: (r: TransportRequest) => Response | Promise<Response>, notice?: string) {
  const rec = recording(answer);
  const backend = new RecorderBackend(null, { transport: rec.transport, save: () => {} });
  const onSession = vi.fn();
  render(<SignInScreen backend={backend} onSession={onSession} notice={notice} />);
  return { sent: rec.sent, onSession };
}

describe('SignInScreen', () => {
  it('a refused sign-in replaces the notice with the error and empties only the password', async () => {
    show((r) => (r.path === '/v1/recorder/login' ? json(401, { error: 'incorrect username or password' }) : json(200, {})), 'Your session has ended.');
    expect(screen.getByText('Your session has ended.')).toBeTruthy();
    fireEvent.input(screen.getByLabelText('Username'), { target: { value: '  ann ' } });
    fireEvent.input(screen.getByLabelText('Password'), { target: { value: ' secret ' } });
    await act(() => screen.getByRole('button', { name: 'Sign in' }).click());
    expect((await screen.findByRole('alert')).textContent).toBe('Incorrect username or password.');
    expect(screen.queryByText('Your session has ended.')).toBeNull();
    expect((screen.getByLabelText('Username') as HTMLInputElement).value).toBe('  ann ');
    expect((screen.getByLabelText('Password') as HTMLInputElement).value).toBe('');
  });

  it("shows the recorder's own words as text, never as markup", async () => {
    show((r) => (r.path === '/v1/recorder/login' ? json(500, { error: '<img src=x onerror=alert(1)>' }) : json(200, {})));
    fireEvent.input(screen.getByLabelText('Username'), { target: { value: 'ann' } });
    fireEvent.input(screen.getByLabelText('Password'), { target: { value: 'secret' } });
    await act(() => screen.getByRole('button', { name: 'Sign in' }).click());
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toBe('<img src=x onerror=alert(1)>');
    expect(alert.querySelector('img')).toBeNull();
  });

  it('sends the trimmed username and the password as typed', async () => {
    const answer = { token: 't', expires_at: '2099-01-01T00:00:00Z', username: 'ann', is_admin: false, must_change_password: false };
    const { sent, onSession } = show((r) => (r.path === '/v1/recorder/login' ? json(200, answer) : json(200, {})));
    fireEvent.input(screen.getByLabelText('Username'), { target: { value: '  ann ' } });
    fireEvent.input(screen.getByLabelText('Password'), { target: { value: ' secret ' } });
    await act(() => screen.getByRole('button', { name: 'Sign in' }).click());
    await waitFor(() => expect(onSession).toHaveBeenCalledOnce());
    const login = sent.find((r) => r.path === '/v1/recorder/login')!;
    expect(JSON.parse(login.body as string)).toEqual({ username: 'ann', password: ' secret ' });
  });

  it.each<[string, (r: TransportRequest) => Response | Promise<Response>, boolean]>([
    ['names the cloud', () => json(200, { torvena: { available: true, authorize_url: 'https://c.example/a', recorder_id: 'r' } }), true],
    ['cannot be fetched', () => Promise.reject(new TypeError('offline')), false],
    ['has no cloud member', () => json(200, { local: {} }), false],
    ['is the page itself', () => new Response('<!doctype html>', { status: 200 }), false],
  ])('when the provider list %s, the cloud sign-in is offered: %s', async (_, answer, offered) => {
    const { sent } = show(answer);
    await waitFor(() => expect(sent.map((r) => r.path)).toContain('/v1/auth/providers'));
    await new Promise((done) => setTimeout(done, 20));
    expect(screen.queryAllByRole('button', { name: 'Sign in with Torvena' })).toHaveLength(offered ? 1 : 0);
  });
});
