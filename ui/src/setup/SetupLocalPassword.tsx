// Setting a new recorder up with a local administrator password instead of an account.
import { useState } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import { errorStatus } from '../core/errors';
import { setupApi } from '../core/api';
import type { ConsoleSession } from '../core/wasm';
import { Button, Field, Notice } from '../kit';
import { PasswordInput } from '../signin/PasswordInput';
import { setupErrorText } from './errors';
import { checkPassword, MIN_PASSWORD } from './passwordRules';

export interface SetupLocalPasswordProps {
  backend: RecorderBackend;
  offline: boolean;
  onSession: (session: ConsoleSession) => void;
  onAccount: () => void;
  onSignIn: () => void;
}

export function SetupLocalPassword({ backend, offline, onSession, onAccount, onSignIn }: SetupLocalPasswordProps) {
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const check = checkPassword(password, confirm);

  const submit = async (event: Event) => {
    event.preventDefault();
    if (!check.ready || busy) return;
    setBusy(true);
    setError(null);
    try {
      const session = await setupApi.localPassword(backend, password);
      backend.start(session);
      onSession(session);
    } catch (failure) {
      if (errorStatus(failure) === 409) {
        onSignIn();
        return;
      }
      setError(setupErrorText(failure));
      setBusy(false);
    }
  };

  return (
    <form class="signin-form" onSubmit={submit}>
      <p class="signin-text">
        You sign in to this recorder as <strong>admin</strong> with it, from this network.
      </p>
      {offline && (
        <Notice tone="warn">
          This recorder cannot reach Torvena right now, so it cannot be added to an account. Choose a password to use it on this
          network. You can add it to your Torvena account later, in Settings, Remote access.
        </Notice>
      )}
      {error && <Notice tone="danger">{error}</Notice>}
      <Field label="Password" hint={`At least ${MIN_PASSWORD} characters.`} error={check.passwordError}>
        {(id) => (
          <PasswordInput
            id={id}
            value={password}
            onChange={setPassword}
            autoComplete="new-password"
            autoFocus
            invalid={check.passwordError !== null}
          />
        )}
      </Field>
      <Field label="Confirm password" error={check.confirmError}>
        {(id) => (
          <PasswordInput
            id={id}
            value={confirm}
            onChange={setConfirm}
            autoComplete="new-password"
            invalid={check.confirmError !== null}
          />
        )}
      </Field>
      <Button type="submit" variant="primary" block busy={busy} disabled={!check.ready}>
        Set password and continue
      </Button>
      <button type="button" class="link" onClick={onAccount}>
        {offline ? 'Try Torvena again' : 'Set up with a Torvena account instead'}
      </button>
    </form>
  );
}
