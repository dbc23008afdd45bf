// Adding a new recorder to an account: a pairing code shown as text and as a
// QR code, finished by polling the recorder until the code is used.
import { ExternalLink } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { checkedAddress } from '../core/address';
import type { RecorderBackend } from '../core/backend';
import { setupApi } from '../core/api';
import type { ConsoleSession } from '../core/wasm';
import { useNow } from '../core/loaders';
import { Button, Notice, Spinner } from '../kit';
import { claimHost, claimUrl } from './claimUrl';
import { isNotOnNetwork, pairingErrorText } from './errors';
import { expiryText } from './expiry';
import { INITIAL_PAIRING, PairingFlow, type PairingState } from './pairing';
import { QrCode } from '../kit/QrCode';

export type PasswordReason = 'offline' | 'chosen';

/** The waiting text's clock: minutes are all it shows. */
export const EXPIRY_CLOCK_MS = 15_000;

export interface SetupAccountPairingProps {
  backend: RecorderBackend;
  onSession: (session: ConsoleSession) => void;
  onSignIn: () => void;
  onPassword: (reason: PasswordReason) => void;
}

function usePairing({ backend, onSession, onSignIn, onPassword }: SetupAccountPairingProps) {
  const [state, setState] = useState<PairingState>(INITIAL_PAIRING);
  const flow = useRef<PairingFlow | null>(null);
  const latest = useRef({ onSession, onSignIn, onPassword });
  latest.current = { onSession, onSignIn, onPassword };

  useEffect(() => {
    const pairing = new PairingFlow({
      pairingCode: () => setupApi.pairingCode(backend),
      finish: (token) => setupApi.finish(backend, token),
      onSession: (session) => {
        backend.start(session);
        latest.current.onSession(session);
      },
      onSignIn: () => latest.current.onSignIn(),
      onOffline: () => latest.current.onPassword('offline'),
      onChange: setState,
    });
    flow.current = pairing;
    void pairing.ask();
    return () => pairing.stop();
  }, [backend]);

  return { state, ask: () => void flow.current?.ask() };
}

export function SetupAccountPairing(props: SetupAccountPairingProps) {
  const { state, ask } = usePairing(props);
  const now = useNow(EXPIRY_CLOCK_MS);
  const { pairing, error, busy, replaced, expiresAt } = state;
  const target = pairing ? claimUrl(pairing) : '';
  const token = pairing?.setup_token;
  const canFinish = typeof token === 'string' && token !== '';
  const forbidden = error != null && isNotOnNetwork(error);

  return (
    <div class="setup-panel">
      {pairing && !replaced && (
        <div class="pairing">
          <QrCode text={target} class="firstrun-qr" label="QR code that opens Torvena with this recorder's pairing code" />
          <p class="pairing-caption">Your pairing code</p>
          <p class="pairing-code" aria-label="Pairing code">
            {String(pairing.code ?? '')}
          </p>
          <a class="btn btn-primary block" href={checkedAddress(target, null)} target="_blank" rel="noopener noreferrer">
            <ExternalLink size={16} aria-hidden="true" />
            Continue at {claimHost(target)}
          </a>
          <p class="signin-text">
            Or scan the code with your phone. Sign in or create an account there; this page signs you in when you are done.
          </p>
        </div>
      )}
      {pairing && replaced && (
        <>
          <Notice tone="warn">
            This code was replaced: set-up was opened in another tab or on another device. Finish it there, or get a new code here
            (the other one then stops working).
          </Notice>
          <Button busy={busy} onClick={ask}>
            Get a new code
          </Button>
        </>
      )}
      {pairing && !replaced && canFinish && (
        <p class="signin-waiting">
          <Spinner />
          <span>
            Waiting for the code to be used.
            {expiryText(expiresAt, now)}
          </span>
        </p>
      )}
      {pairing && !replaced && !canFinish && (
        <>
          <Notice tone="warn">
            This recorder's software is too old to sign you in here with your Torvena account. When you have added it to your
            account, sign in here as <strong>admin</strong> with the first administrator password: it is printed in the recorder's
            startup log and saved to <code>identity/initial-admin-password.txt</code> in its data folder.
          </Notice>
          <Button onClick={props.onSignIn}>Sign in with that password</Button>
        </>
      )}
      {!pairing && busy && (
        <p class="signin-waiting">
          <Spinner />
          <span>Asking Torvena for a pairing code</span>
        </p>
      )}
      {error != null && (
        <>
          <Notice tone="danger">{pairingErrorText(error)}</Notice>
          {!forbidden && (
            <Button busy={busy} onClick={ask}>
              Try again
            </Button>
          )}
        </>
      )}
      {!forbidden && (
        <button type="button" class="link" onClick={() => props.onPassword('chosen')}>
          Use a local password instead
        </button>
      )}
    </div>
  );
}
