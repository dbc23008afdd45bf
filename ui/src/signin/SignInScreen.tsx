// The sign-in form: a recorder account or the recorder's offline password,
// and the cloud sign-in when the recorder offers it.
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import { errorMessage } from '../core/errors';
import type { ConsoleSession } from '../core/wasm';
import { Button } from '../kit/Button';
import { Field } from '../kit/Field';
import { Notice } from '../kit/Notice';
import { CloudSignInButton } from './CloudSignInButton';
import { PasswordInput } from './PasswordInput';
import { SignInFrame } from './SignInFrame';

export interface SignInScreenProps {
  backend: RecorderBackend;
  onSession: (session: ConsoleSession) => void;
  notice?: ComponentChildren;
}

export function SignInScreen({ backend, onSession, notice }: SignInScreenProps) {
  const [username, setUsername] = useState('');
  const [password, setPassword] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const ready = username.trim() !== '' && password !== '';

  const submit = async (event: Event) => {
    event.preventDefault();
    if (!ready || busy) return;
    setBusy(true);
    setError(null);
    try {
      onSession(await backend.login(username.trim(), password));
    } catch (failure) {
      setError(errorMessage(failure));
      setPassword('');
      setBusy(false);
    }
  };

  const below = (
    <p class="signin-note">
      Use an account created on this recorder, or your offline password. On a new recorder the first administrator password
      is printed in the startup log and saved to <code>identity/initial-admin-password.txt</code> in its data folder.
    </p>
  );

  return (
    <SignInFrame heading="Sign in" below={below}>
      <form class="signin-form" onSubmit={submit}>
        {notice && !error && <Notice>{notice}</Notice>}
        {error && <Notice tone="danger">{error}</Notice>}
        <CloudSignInButton backend={backend} />
        <Field label="Username">
          {(id) => (
            <input
              id={id}
              value={username}
              required
              autoComplete="username"
              autoCapitalize="none"
              spellcheck={false}
              autoFocus
              onInput={(e) => setUsername(e.currentTarget.value)}
            />
          )}
        </Field>
        <Field label="Password">
          {(id) => <PasswordInput id={id} value={password} onChange={setPassword} autoComplete="current-password" />}
        </Field>
        <Button type="submit" variant="primary" block busy={busy} disabled={!ready}>
          Sign in
        </Button>
      </form>
    </SignInFrame>
  );
}
