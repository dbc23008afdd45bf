// The first-run set-up screen against a scripted recorder.
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { RecorderBackend, type TransportRequest } from '../core/backend';
import { json, loadCore, recording } from '../core/testing';
import { FirstRunSetup } from './FirstRunSetup';

beforeAll(loadCore);
afterEach(cleanup);

type Answers = Record<string, (r: TransportRequest) => Response | Promise<Response>>;

function show(answers: Answers) {
  const rec = recording((r) => (answers[`${r.method} ${r.path}`] ?? (() => json(404, { error: 'missing' })))(r));
  const backend = new RecorderBackend(null, { transport: rec.transport, save: () => {} });
  const onSession = vi.fn();
  const onSignIn = vi.fn();
  render(<FirstRunSetup backend={backend} onSession={onSession} onSignIn={onSignIn} />);
  return { sent: rec.sent, onSession, onSignIn, backend };
}

const CODE = 'POST /v1/setup/pairing-code';
const SESSION = { token: 'new', expires_at: '2099-01-01T00:00:00Z', username: 'admin', is_admin: true, must_change_password: false };

describe('FirstRunSetup', () => {
  it('a browser off the recorder’s network gets neither a retry nor the password way', async () => {
    show({ [CODE]: () => json(403, { error: 'forbidden' }) });
    expect(await screen.findByText('A recorder can only be set up from a computer or phone on its own network.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Try again' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Use a local password instead' })).toBeNull();
  });

  it('another failure offers a retry that asks again', async () => {
    const { sent } = show({ [CODE]: () => json(500, { error: 'disk full' }) });
    fireEvent.click(await screen.findByRole('button', { name: 'Try again' }));
    await waitFor(() => expect(sent.filter((r) => r.path === '/v1/setup/pairing-code')).toHaveLength(2));
    expect(await screen.findByText('Disk full')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Use a local password instead' })).toBeTruthy();
  });

  it('a code the recorder cannot finish points to the first administrator password', async () => {
    const { onSignIn } = show({ [CODE]: () => json(200, { code: 'OLD1', expires_at: '2099-01-01T00:00:00Z' }) });
    fireEvent.click(await screen.findByRole('button', { name: 'Sign in with that password' }));
    expect(onSignIn).toHaveBeenCalledOnce();
    expect(screen.getByText('identity/initial-admin-password.txt')).toBeTruthy();
    expect(screen.queryByText('Waiting for the code to be used.', { exact: false })).toBeNull();
  });

  it('shows "Find my recorder" only when the recorder says how it is set, and switches it', async () => {
    const { sent } = show({
      [CODE]: () => json(200, { code: 'A1', setup_token: 't' }),
      'GET /v1/setup/announce': () => json(200, { enabled: false }),
      'PUT /v1/setup/announce': (r) => json(200, JSON.parse(r.body as string)),
    });
    expect(await screen.findByText('Find my recorder is off')).toBeTruthy();
    // The row's text names the switch; the switch shows no second copy of it.
    expect(screen.getAllByText('Let find.torvena.com show this recorder')).toHaveLength(1);
    await act(() => void fireEvent.click(screen.getByRole('switch', { name: 'Let find.torvena.com show this recorder' })));
    expect(await screen.findByText('Find my recorder is on')).toBeTruthy();
    expect(JSON.parse(sent.find((r) => r.method === 'PUT')!.body as string)).toEqual({ enabled: true });

    cleanup();
    show({ [CODE]: () => json(200, { code: 'A1', setup_token: 't' }), 'GET /v1/setup/announce': () => json(500, {}) });
    await screen.findByLabelText('Pairing code');
    expect(screen.queryByText(/Find my recorder/)).toBeNull();
  });

  it.each([
    ['a session signs the owner in', () => json(200, SESSION), 'session'],
    ['409 sends to the sign-in screen', () => json(409, { error: 'already set up' }), 'signIn'],
  ] as const)('the local password: %s', async (_name, answer, outcome) => {
    const { onSession, onSignIn, backend, sent } = show({
      [CODE]: () => json(200, { code: 'A1', setup_token: 't' }),
      'POST /v1/setup/local-password': answer,
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Use a local password instead' }));
    const submit = screen.getByRole('button', { name: 'Set password and continue' }) as HTMLButtonElement;
    fireEvent.input(screen.getByLabelText('Password'), { target: { value: 'abcdefgh' } });
    fireEvent.input(screen.getByLabelText('Confirm password'), { target: { value: 'abcdefgh' } });
    expect(submit.disabled).toBe(false);
    await act(() => void fireEvent.submit(submit.form!));
    if (outcome === 'session') {
      await waitFor(() => expect(onSession).toHaveBeenCalledOnce());
      expect(backend.session()?.token).toBe('new');
    } else await waitFor(() => expect(onSignIn).toHaveBeenCalledOnce());
    expect(JSON.parse(sent.find((r) => r.path === '/v1/setup/local-password')!.body as string)).toEqual({ password: 'abcdefgh' });
  });
});
