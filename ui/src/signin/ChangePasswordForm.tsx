// The change-password form, shared by the screen that forces a change before
// the console opens and by the dialog of the user menu. The frame draws the
// form and its buttons and receives the new session.
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import { errorMessage, isApiError } from '../core/errors';
import type { ConsoleSession } from '../core/wasm';
import { Field } from '../kit/Field';
import { Notice } from '../kit/Notice';
import { PasswordInput } from './PasswordInput';

/** The recorder refuses shorter passwords. */
export const MIN_PASSWORD_LENGTH = 8;

export interface PasswordChoice {
  current: string;
  next: string;
  confirm: string;
}

export interface PasswordProblems {
  next: string | null;
  confirm: string | null;
  ready: boolean;
}

/** What the fields say while typing, and whether the form can be sent. */
export function checkPasswordChoice({ current, next, confirm }: PasswordChoice): PasswordProblems {
  let nextProblem: string | null = null;
  if (next !== '' && next.length < MIN_PASSWORD_LENGTH) nextProblem = `Use at least ${MIN_PASSWORD_LENGTH} characters.`;
  else if (next !== '' && next === current) nextProblem = 'Choose a password different from the current one.';
  const confirmProblem = confirm !== '' && confirm !== next ? 'The passwords do not match.' : null;
  return {
    next: nextProblem,
    confirm: confirmProblem,
    ready: current !== '' && next.length >= MIN_PASSWORD_LENGTH && confirm === next && next !== current,
  };
}

export interface ChangePasswordForm {
  fields: ComponentChildren;
  /** The form can be sent. */
  ready: boolean;
  busy: boolean;
  submit: () => void;
}

/** The form's fields and its sending; the frame draws the form element and its buttons. */
export function useChangePasswordForm(backend: RecorderBackend, onChanged: (session: ConsoleSession) => void): ChangePasswordForm {
  const [choice, setChoice] = useState<PasswordChoice>({ current: '', next: '', confirm: '' });
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const problems = checkPasswordChoice(choice);
  const set = (name: keyof PasswordChoice) => (value: string) => setChoice((c) => ({ ...c, [name]: value }));

  const submit = async () => {
    if (!problems.ready || busy) return;
    setBusy(true);
    setError(null);
    try {
      const session = await backend.changePassword(choice.current, choice.next);
      onChanged(session);
    } catch (failure) {
      setError(isApiError(failure) && failure.kind === 'invalid_credentials' ? 'The current password is not correct.' : errorMessage(failure));
      setBusy(false);
    }
  };

  const fields = (
    <>
      {error && <Notice tone="danger">{error}</Notice>}
      <Field label="Current password">
        {(id) => <PasswordInput id={id} value={choice.current} onChange={set('current')} autoComplete="current-password" autoFocus />}
      </Field>
      <Field label="New password" hint={`At least ${MIN_PASSWORD_LENGTH} characters.`} error={problems.next}>
        {(id) => (
          <PasswordInput id={id} value={choice.next} onChange={set('next')} autoComplete="new-password" invalid={!!problems.next} />
        )}
      </Field>
      <Field label="Confirm new password" error={problems.confirm}>
        {(id) => (
          <PasswordInput
            id={id}
            value={choice.confirm}
            onChange={set('confirm')}
            autoComplete="new-password"
            invalid={!!problems.confirm}
          />
        )}
      </Field>
    </>
  );

  return { fields, ready: problems.ready, busy, submit: () => void submit() };
}
