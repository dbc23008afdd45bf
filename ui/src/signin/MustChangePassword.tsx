// The screen that asks for a new password before the console opens.
import type { RecorderBackend } from '../core/backend';
import type { ConsoleSession } from '../core/wasm';
import { Button } from '../kit/Button';
import { useChangePasswordForm } from './ChangePasswordForm';
import { SignInFrame } from './SignInFrame';

export interface MustChangePasswordProps {
  backend: RecorderBackend;
  username: string;
  onSession: (session: ConsoleSession) => void;
  onSignOut: () => void;
}

export function MustChangePassword({ backend, username, onSession, onSignOut }: MustChangePasswordProps) {
  const form = useChangePasswordForm(backend, onSession);
  const below = (
    <button type="button" class="link" onClick={onSignOut}>
      Sign out
    </button>
  );
  return (
    <SignInFrame heading="Set a new password" below={below}>
      <p class="signin-text">
        The password for <strong>{username}</strong> must be changed before you continue.
      </p>
      <form
        class="signin-form"
        onSubmit={(event) => {
          event.preventDefault();
          form.submit();
        }}
      >
        {form.fields}
        <Button type="submit" variant="primary" block busy={form.busy} disabled={!form.ready}>
          Change password
        </Button>
      </form>
    </SignInFrame>
  );
}
