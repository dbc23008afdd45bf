// A recorder that was never set up: pair it with an account, or choose a
// local administrator password. Both end with the new owner's session.
import { useState } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import type { ConsoleSession } from '../core/wasm';
import { SignInFrame } from '../signin/SignInFrame';
import { FindMyRecorderToggle } from './FindMyRecorderToggle';
import { SetupAccountPairing } from './SetupAccountPairing';
import { SetupLocalPassword } from './SetupLocalPassword';
import './setup.css';

export interface FirstRunSetupProps {
  backend: RecorderBackend;
  onSession: (session: ConsoleSession) => void;
  onSignIn: () => void;
}

export function FirstRunSetup({ backend, onSession, onSignIn }: FirstRunSetupProps) {
  const [view, setView] = useState<'account' | 'password'>('account');
  const [offline, setOffline] = useState(false);

  const below = (
    <>
      <FindMyRecorderToggle backend={backend} />
      <p class="signin-note">
        Already have a password for this recorder?{' '}
        <button type="button" class="link" onClick={onSignIn}>
          Sign in
        </button>
      </p>
    </>
  );

  if (view === 'password') {
    return (
      <SignInFrame heading="Choose a password" below={<FindMyRecorderToggle backend={backend} />}>
        <SetupLocalPassword
          backend={backend}
          offline={offline}
          onSession={onSession}
          onSignIn={onSignIn}
          onAccount={() => {
            setOffline(false);
            setView('account');
          }}
        />
      </SignInFrame>
    );
  }
  return (
    <SignInFrame heading="Set up this recorder" below={below}>
      <p class="signin-text">
        Add it to your Torvena account. You then sign in here with that account, and can open the recorder from anywhere.
      </p>
      <SetupAccountPairing
        backend={backend}
        onSession={onSession}
        onSignIn={onSignIn}
        onPassword={(reason) => {
          setOffline(reason === 'offline');
          setView('password');
        }}
      />
    </SignInFrame>
  );
}
