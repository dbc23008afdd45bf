// Stand-ins for the screens that open after the gate until they exist: the
// signed-in console and the first-run set-up.
import { Button } from '../kit';
import { SignInFrame } from '../signin/SignInFrame';
import type { SignedInProps } from './SessionGate';
import type { FirstRunSetupProps } from './SignInFlow';

export function SignedInPlaceholder({ session, onSignOut }: SignedInProps) {
  return (
    <SignInFrame heading={`Signed in as ${session.username}`}>
      <Button variant="primary" block onClick={onSignOut}>
        Sign out
      </Button>
    </SignInFrame>
  );
}

export function FirstRunSetupPlaceholder({ onSignIn }: FirstRunSetupProps) {
  return (
    <SignInFrame heading="Set up this recorder">
      <Button variant="primary" block onClick={onSignIn}>
        Sign in
      </Button>
    </SignInFrame>
  );
}
