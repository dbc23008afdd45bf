// Shows the sign-in flow while there is no usable session, the forced
// password change when the session asks for one, and the signed-in console
// otherwise.
import type { ComponentChildren } from 'preact';
import { useEffect, useReducer } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import type { ConsoleSession } from '../core/wasm';
import { MustChangePassword } from '../signin/MustChangePassword';
import { gateReducer, gateStart } from './gateState';
import { SignInFlow, type FirstRunSetupSlot } from './SignInFlow';

// A stored session runs out without any request failing; half a minute is
// soon enough to notice and rare enough to cost nothing.
export const SESSION_CHECK_MS = 30_000;

export interface SignedInProps {
  backend: RecorderBackend;
  session: ConsoleSession;
  onSignOut: () => void;
  fresh: boolean;
}

export interface SessionGateProps {
  backend: RecorderBackend;
  /** The signed-in console. */
  signedIn: (props: SignedInProps) => ComponentChildren;
  /** The first-run set-up of a recorder that still needs it. */
  firstRunSetup: FirstRunSetupSlot;
}

export function SessionGate({ backend, signedIn, firstRunSetup }: SessionGateProps) {
  const [state, dispatch] = useReducer(gateReducer, backend, (b) => gateStart(b.session()));

  useEffect(() => {
    const refused = () => dispatch({ type: 'refused' });
    backend.onSignedOut = refused;
    const timer = setInterval(() => dispatch({ type: 'checked', session: backend.session() }), SESSION_CHECK_MS);
    return () => {
      clearInterval(timer);
      if (backend.onSignedOut === refused) backend.onSignedOut = null;
    };
  }, [backend]);

  const onSession = (session: ConsoleSession) => dispatch({ type: 'session', session });
  const onSignOut = () => {
    backend.signOut();
    dispatch({ type: 'signed-out' });
  };

  const { session, expired, fresh } = state;
  if (!session)
    return (
      <SignInFlow
        backend={backend}
        expired={expired}
        onSession={onSession}
        onSetUp={(s) => dispatch({ type: 'set-up', session: s })}
        firstRunSetup={firstRunSetup}
      />
    );
  if (session.must_change_password)
    return <MustChangePassword backend={backend} username={session.username} onSession={onSession} onSignOut={onSignOut} />;
  return <>{signedIn({ backend, session, onSignOut, fresh })}</>;
}
