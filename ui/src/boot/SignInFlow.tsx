// Before any session: the cloud sign-in's return page, the first-run set-up
// of a recorder that still needs it, or the sign-in screen.
import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import { setupApi } from '../core/api';
import type { ConsoleSession } from '../core/wasm';
import { isCloudCallback } from '../signin/cloud';
import { CloudSignInCallback } from '../signin/CloudSignInCallback';
import { SignInScreen } from '../signin/SignInScreen';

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

export function SignInFlow({ backend, expired, onSession, onSetUp, firstRunSetup }: SignInFlowProps) {
  const [view, setView] = useState<SignInView>(() => (isCloudCallback() ? 'callback' : expired ? 'login' : 'checking'));

  useEffect(() => {
    if (view !== 'checking') return;
    let current = true;
    setupApi.status(backend).then(
      (status) => current && setView(needsFirstRunSetup(status) ? 'setup' : 'login'),
      () => current && setView('login'),
    );
    return () => {
      current = false;
    };
  }, [view, backend]);

  const toLogin = () => setView('login');
  switch (view) {
    case 'checking':
      return null;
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
