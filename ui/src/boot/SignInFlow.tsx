// Before any session: the cloud sign-in's return page, the first-run set-up
// of a recorder that still needs it, or the sign-in screen.
import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import { setupApi } from '../core/api/auth';
import type { ConsoleSession } from '../core/wasm';
import { isCloudCallback } from '../signin/cloud';
import { CloudSignInCallback } from '../signin/CloudSignInCallback';
import { SignInBackdrop } from '../signin/SignInFrame';
import { SignInScreen } from '../signin/SignInScreen';
import { takeSettledSetupCheck } from './earlySetupCheck';

export type SignInView = 'checking' | 'callback' | 'setup' | 'login';

export interface FirstRunSetupProps {
  backend: RecorderBackend;
  /** The new owner's session. */
  onSession: (session: ConsoleSession) => void;
  /** Back to the sign-in screen. */
  onSignIn: () => void;
}

export type FirstRunSetupSlot = (props: FirstRunSetupProps) => ComponentChildren;

export interface SignInFlowProps {
  backend: RecorderBackend;
  expired: boolean;
  onSession: (session: ConsoleSession) => void;
  onSetUp: (session: ConsoleSession) => void;
  firstRunSetup: FirstRunSetupSlot;
}

/** Whether an anonymous set-up status sends the person to the first-run set-up. */
export function needsFirstRunSetup(status: unknown): boolean {
  if (typeof status !== 'object' || status === null) return false;
  const { setup_required, paired } = status as { setup_required?: unknown; paired?: unknown };
  // A recorder already paired with an account is set up by its owner elsewhere.
  return setup_required === true && paired !== true;
}

const viewAfterCheck = (status: unknown): SignInView => (needsFirstRunSetup(status) ? 'setup' : 'login');

// The page's start asked already and has the answer: go straight on from it.
function checkedAlready(): SignInView | null {
  const outcome = takeSettledSetupCheck();
  if (!outcome) return null;
  return 'answer' in outcome ? viewAfterCheck(outcome.answer) : 'login';
}

export function SignInFlow({ backend, expired, onSession, onSetUp, firstRunSetup }: SignInFlowProps) {
  const [view, setView] = useState<SignInView>(() => (isCloudCallback() ? 'callback' : expired ? 'login' : checkedAlready() ?? 'checking'));

  useEffect(() => {
    if (view !== 'checking') return;
    let current = true;
    setupApi.status(backend).then(
      (status) => current && setView(viewAfterCheck(status)),
      () => current && setView('login'),
    );
    return () => {
      current = false;
    };
  }, [view, backend]);

  const toLogin = () => setView('login');
  switch (view) {
    case 'checking':
      // The empty page the sign-in card will sit on, so the wait shows no blank window.
      return <SignInBackdrop />;
    case 'callback':
      return <CloudSignInCallback backend={backend} onSession={onSession} onBack={toLogin} />;
    case 'setup':
      return <>{firstRunSetup({ backend, onSession: onSetUp, onSignIn: toLogin })}</>;
    case 'login':
      return (
        <SignInScreen
          backend={backend}
          onSession={onSession}
          notice={expired ? 'Your session has ended. Sign in again to continue.' : undefined}
        />
      );
  }
}
