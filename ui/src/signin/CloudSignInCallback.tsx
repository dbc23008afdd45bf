// The page the cloud sign-in returns to: it checks that this page started
// the sign-in and hands the code with its verifier to the recorder.
import { useEffect, useState } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import { errorMessage, errorStatus } from '../core/errors';
import { setupApi } from '../core/api/auth';
import type { ConsoleSession } from '../core/wasm';
import { Button } from '../kit/Button';
import { Notice } from '../kit/Notice';
import { Spinner } from '../kit/Status';
import { constantTimeEqual, takeCloudSignInState } from './cloud';
import { SignInFrame } from './SignInFrame';

export interface CloudSignInCallbackProps {
  backend: RecorderBackend;
  onSession: (session: ConsoleSession) => void;
  onBack: () => void;
}

/** The query parameters that follow the first "?" of the hash. */
export function callbackParameters(hash: string): URLSearchParams {
  const at = hash.indexOf('?');
  return new URLSearchParams(at < 0 ? '' : hash.slice(at + 1));
}

function exchangeFailure(error: unknown): string {
  const status = errorStatus(error);
  if (status === 502 || status === 503 || status === 504)
    return 'The recorder cannot reach Torvena right now. Sign in with your password or your offline password.';
  if (status === 401 || status === 403)
    return 'Torvena did not confirm this sign-in. Your account may no longer have access to this recorder; ask its owner.';
  if (status === 400 || status === 404 || status === 410) return 'This sign-in took too long or was already used. Start again.';
  return errorMessage(error);
}

export function CloudSignInCallback({ backend, onSession, onBack }: CloudSignInCallbackProps) {
  const [failure, setFailure] = useState<string | null>(null);

  useEffect(() => {
    const parameters = callbackParameters(location.hash);
    // The code is used once: a reload of this page must show the sign-in, not retry it.
    history.replaceState(history.state, '', `${location.pathname}${location.search}#/`);
    const pending = takeCloudSignInState();
    let current = true;

    const refused = parameters.get('error');
    if (refused !== null) {
      setFailure(refused === 'access_denied' ? 'You cancelled signing in with Torvena.' : 'Torvena did not sign you in. Start again.');
    } else if (!pending || !constantTimeEqual(pending.state, parameters.get('state') ?? '')) {
      setFailure('This sign-in was not started from this page, so it was stopped. Start again with Sign in with Torvena.');
    } else {
      const code = parameters.get('code');
      if (code === null) setFailure('Torvena sent no sign-in code. Start again.');
      else
        setupApi.cloudCode(backend, code, pending.verifier, pending.redirect_uri).then(
          (session) => {
            if (!current) return;
            backend.start(session);
            onSession(session);
          },
          (error: unknown) => current && setFailure(exchangeFailure(error)),
        );
    }
    return () => {
      current = false;
    };
    // Runs once: the address it reads is replaced straight away.
  }, []);

  return (
    <SignInFrame heading="Sign in with Torvena">
      {failure ? (
        <div class="signin-form">
          <Notice tone="danger">{failure}</Notice>
          <Button variant="primary" block onClick={onBack}>
            Back to sign in
          </Button>
        </div>
      ) : (
        <p class="signin-waiting">
          <Spinner /> Signing in
        </p>
      )}
    </SignInFrame>
  );
}
