// The wall-screen application, loaded only for the #/kiosk address: it pairs
// the screen with the recorder, signs in with the screen's own key and then
// shows the wall.
import { useEffect, useState } from 'preact/hooks';
import { useLatestToken } from '../core/latest';
import { useFullScreenAsker } from './fullScreen';
import { ScreenKeyStore } from './keyStore';
import { ScreenLinkApi } from './link';
import { runKioskLoop, type KioskState } from './loop';
import { screenDeviceName } from '../core/screenPairing';
import { KioskScreen } from './screens';
import { useWakeLock } from './useWallUpkeep';
import './Kiosk.css';

const supported = () => typeof indexedDB !== 'undefined' && !!globalThis.crypto?.subtle && window.isSecureContext;

export function Kiosk() {
  const [state, setState] = useState<KioskState>({ kind: 'start' });
  // Each start of the loop takes a new token; an older loop then stops.
  const loops = useLatestToken();
  // From the first screen on, pairing included: the screen stays awake and goes full screen at a tap.
  useWakeLock();
  useFullScreenAsker();

  const start = (from: KioskState) => {
    const current = loops.take();
    setState(from);
    void runKioskLoop({
      link: ScreenLinkApi,
      store: ScreenKeyStore,
      name: screenDeviceName(navigator.userAgent, navigator.maxTouchPoints),
      now: Date.now,
      sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
      set: (next) => current() && setState(next),
      current,
    });
  };

  useEffect(() => {
    document.title = 'Torvena screen';
    if (!supported()) setState({ kind: 'unsupported' });
    else start({ kind: 'start' });
  }, []);

  return (
    <main class="kiosk" aria-label="Wall screen">
      <KioskScreen
        state={state}
        onSessionLost={() => start({ kind: 'signing', retryAt: null, error: null })}
        onUnpair={async () => {
          await ScreenKeyStore.forget().catch(() => {});
          start({ kind: 'start' });
        }}
      />
    </main>
  );
}
