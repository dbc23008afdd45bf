// Frames for the screens that open after the gate until they exist: the
// first-run set-up and the recorder's onboarding.
import { Button } from '../kit';
import { SignInFrame } from '../signin/SignInFrame';
import type { FirstRunSetupProps } from './SignInFlow';

export function FirstRunSetupPlaceholder({ onSignIn }: FirstRunSetupProps) {
  return (
    <SignInFrame heading="Set up this recorder">
      <Button variant="primary" block onClick={onSignIn}>
        Sign in
      </Button>
    </SignInFrame>
  );
}

export function OnboardingPlaceholder({ onDone }: { onDone: () => void }) {
  return (
    <SignInFrame heading="Set up this recorder">
      <Button variant="primary" block onClick={onDone}>
        Continue
      </Button>
    </SignInFrame>
  );
}
