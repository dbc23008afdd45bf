// What the screen shows before its wall: starting, signing in, the pairing
// code and the reasons it cannot go on. Large text on black, for a room.
import { useEffect, useState } from 'preact/hooks';
import { errorMessage, errorStatus } from '../core/errors';
import { Spinner } from '../kit';
import { KioskWall } from './KioskWall';
import { ScreenLinkApi } from './link';
import type { KioskState } from './loop';
import { minutesSeconds, shownCode } from '../core/screenPairing';

export interface KioskScreenProps {
  state: KioskState;
  onSessionLost: () => void;
  onUnpair: () => void;
}

/** The time now, moved on every second while shown. */
function useSecondClock(): number {
  const [now, setNow] = useState(Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);
  return now;
}

function Centred({ children }: { children: preact.ComponentChildren }) {
  return <div class="kiosk-centre">{children}</div>;
}

function Retry({ retryAt, error }: { retryAt: number; error: unknown }) {
  const now = useSecondClock();
  const status = errorStatus(error);
  const kind = (error as { kind?: string } | null)?.kind;
  const [title, text] =
    status === 404 || kind === 'unauthorized'
      ? ['This recorder cannot pair screens yet', 'Update the recorder to the latest version.']
      : status
        ? ['The recorder did not accept this screen', errorMessage(error)]
        : ['Cannot reach the recorder', null];
  const seconds = Math.max(0, Math.ceil((retryAt - now) / 1000));
  return (
    <Centred>
      <h1>{title}</h1>
      {text && <p>{text}</p>}
      <p class="kiosk-quiet">{seconds > 0 ? `Trying again in ${seconds} s.` : 'Trying again.'}</p>
    </Centred>
  );
}

function Pairing({ state }: { state: Extract<KioskState, { kind: 'pairing' }> }) {
  const now = useSecondClock();
  const code = state.request.code;
  return (
    <Centred>
      <p class="kiosk-brand">Torvena</p>
      <h1>Pair this screen</h1>
      <p class="kiosk-code" aria-label={`Code ${[...code.replace(/\D/g, '')].join(' ')}`}>
        {shownCode(code)}
      </p>
      <ol class="kiosk-steps">
        <li>
          On a phone or computer, open the Torvena console at <strong>{location.host}</strong> and sign in.
        </li>
        <li>
          Go to <strong>Settings</strong>, <strong>Screens</strong> and choose <strong>Add screen</strong>.
        </li>
        <li>Enter this code and choose the cameras to show here.</li>
      </ol>
      {state.trouble ? (
        <p class="kiosk-quiet" role="status">
          Cannot reach the recorder. Trying again.
        </p>
      ) : (
        <p class="kiosk-quiet" role="status">
          <Spinner /> Waiting for approval · new code in {minutesSeconds(state.endsAt - now)}
        </p>
      )}
    </Centred>
  );
}

export function KioskScreen({ state, onSessionLost, onUnpair }: KioskScreenProps) {
  switch (state.kind) {
    case 'start':
      return (
        <Centred>
          <Spinner />
          <p>Starting</p>
        </Centred>
      );
    case 'unsupported':
      return (
        <Centred>
          <h1>This browser cannot be a screen</h1>
          <p>It cannot keep a sign-in key. Open this page in a current browser, at the recorder's https address.</p>
        </Centred>
      );
    case 'signing':
      return state.retryAt === null ? (
        <Centred>
          <Spinner />
          <p>Signing in</p>
        </Centred>
      ) : (
        <Retry retryAt={state.retryAt} error={state.error} />
      );
    case 'pairing':
      return <Pairing state={state} />;
    case 'wall':
      return <KioskWall backend={state.backend} session={state.session} link={ScreenLinkApi} onLost={onSessionLost} onUnpair={onUnpair} />;
  }
}
