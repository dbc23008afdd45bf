// The change-password form in both of its frames, with the built core module
// and a scripted recorder.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { RecorderBackend, type TransportRequest } from '../core/backend';
import { json, recording, session } from '../core/testing';
import { ToastProvider } from '../kit';
import { ChangePasswordDialog } from './ChangePasswordDialog';
import { checkPasswordChoice } from './ChangePasswordForm';
import { MustChangePassword } from './MustChangePassword';
import { loadCore } from '../core/testing';

beforeAll(loadCore);
afterEach(cleanup);

describe('checkPasswordChoice', () => {
  const ok = { next: null, confirm: null };
  it.each([
    ['nothing typed', '', '', '', { ...ok, ready: false }],
    ['a good choice', 'old-pass', 'abcdefgh', 'abcdefgh', { ...ok, ready: true }],
    ['too short', 'old-pass', 'abcdefg', 'abcdefg', { ...ok, next: 'Use at least 8 characters.', ready: false }],
    ['the current one again', 'abcdefgh', 'abcdefgh', 'abcdefgh', { ...ok, next: 'Choose a password different from the current one.', ready: false }],
    ['a different confirmation', 'old-pass', 'abcdefgh', 'abcdefgx', { ...ok, confirm: 'The passwords do not match.', ready: false }],
    ['no current password', '', 'abcdefgh', 'abcdefgh', { ...ok, ready: false }],
  ])('%s', (_, current, next, confirm, expected) => {
    expect(checkPasswordChoice({ current, next, confirm })).toEqual(expected);
  });
});

function fill(current: string, next: string) {
  fireEvent.input(screen.getByLabelText('Current password'), { target: { value: current } });
  fireEvent.input(screen.getByLabelText('New password'), { target: { value: next } });
  fireEvent.input(screen.getByLabelText('Confirm new password'), { target: { value: next } });
}

function backendAnswering(answer: (r: TransportRequest) => Response) {
  const rec = recording(answer);
  return { backend: new RecorderBackend(session('tok'), { transport: rec.transport, save: () => {} }), sent: rec.sent };
}

const newSession = { token: 'tok-2', expires_at: '2099-01-01T00:00:00Z', username: 'ann', is_admin: true, must_change_password: false };

describe('MustChangePassword', () => {
  it('hands the new session to the gate', async () => {
    const { backend, sent } = backendAnswering(() => json(200, newSession));
    const onSession = vi.fn();
    render(<MustChangePassword backend={backend} username="ann" onSession={onSession} onSignOut={() => {}} />);
    fill('old-pass', 'new-password');
    await act(() => screen.getByRole('button', { name: 'Change password' }).click());
    await vi.waitFor(() => expect(onSession).toHaveBeenCalledOnce());
    expect(onSession.mock.calls[0][0]).toMatchObject({ token: 'tok-2', must_change_password: false });
    expect(sent.map((r) => [r.path, JSON.parse(r.body as string)])).toEqual([
      ['/v1/recorder/local-users/me/password', { current_password: 'old-pass', new_password: 'new-password' }],
    ]);
  });
});

describe('ChangePasswordDialog', () => {
  it('a wrong current password keeps the dialog open with its sentence', async () => {
    const { backend } = backendAnswering(() => json(401, { error: 'the current password is wrong' }));
    const onClose = vi.fn();
    render(<ChangePasswordDialog backend={backend} onClose={onClose} />);
    fill('wrong-pass', 'new-password');
    await act(() => screen.getByRole('button', { name: 'Change password' }).click());
    expect((await screen.findByRole('alert')).textContent).toBe('The current password is not correct.');
    expect(onClose).not.toHaveBeenCalled();
  });

  it('a change shows its toast and closes', async () => {
    const { backend } = backendAnswering(() => json(200, newSession));
    const onClose = vi.fn();
    render(
      <ToastProvider>
        <ChangePasswordDialog backend={backend} onClose={onClose} />
      </ToastProvider>,
    );
    fill('old-pass', 'new-password');
    await act(() => screen.getByRole('button', { name: 'Change password' }).click());
    await vi.waitFor(() => expect(onClose).toHaveBeenCalledOnce());
    expect(screen.getByText('Password changed')).toBeTruthy();
    expect(backend.session()?.token).toBe('tok-2');
  });
});
