// The page's start: the stored theme first, then the one application this
// address runs (the wall screen, a shared clip or the console), each loaded
// only when it is the one.
import { render, type ComponentChildren } from 'preact';
import { RecorderBackend } from '../core/backend';
import { initCore } from '../core/wasm/loader';
import { applyTheme, readTheme } from '../kit/theme';
import { ToastProvider } from '../kit/Toasts';
import { FatalScreen, LoadFailedScreen } from './FatalScreen';
import { isKioskHash, startChoice } from '../core/routes';
import { loadKiosk } from '../kiosk';
import { loadSharedClip } from '../shared';
import { SignInBackdrop } from '../signin/SignInFrame';
import { askSetupStatus, beginEarlySetupCheck, startsOnSetupCheck } from './earlySetupCheck';
import { SessionGate, type SessionGateProps } from './SessionGate';

export type ConsoleSlots = Pick<SessionGateProps, 'signedIn' | 'firstRunSetup'>;

export interface BootDeps {
  root: HTMLElement;
  hash: string;
  loadCore: () => Promise<unknown>;
  loadKiosk: () => Promise<{ Kiosk: () => ComponentChildren }>;
  loadSharedClip: () => Promise<{ mountSharedClip: (root: HTMLElement, token: string) => void }>;
  /** The anonymous set-up check the sign-in flow asks first. */
  askSetupStatus: () => Promise<unknown>;
  reload: () => void;
}

const defaults = (): Omit<BootDeps, 'root'> => ({
  hash: location.hash,
  loadCore: () => initCore(),
  loadKiosk,
  loadSharedClip,
  askSetupStatus,
  reload: () => location.reload(),
});

export function bootConsole(slots: ConsoleSlots, deps: Partial<BootDeps> & Pick<BootDeps, 'root'>): Promise<void> {
  const { root, hash, loadCore, loadKiosk, loadSharedClip, askSetupStatus, reload } = { ...defaults(), ...deps };
  applyTheme(readTheme());

  // Moving between the console and the wall screen always starts afresh.
  const kiosk = isKioskHash(hash);
  window.addEventListener('hashchange', () => {
    if (isKioskHash(location.hash) !== kiosk) reload();
  });

  const choice = startChoice(hash);
  if (choice.app === 'shared') {
    return loadSharedClip().then(
      ({ mountSharedClip }) => mountSharedClip(root, choice.token),
      (error: unknown) => {
        console.error(error);
        render(<LoadFailedScreen />, root);
      },
    );
  }

  // The core module is already loading (the entry script starts it first); on a signed-out start the
  // set-up check runs beside it, and the sign-in frame is painted before either answers.
  const core = loadCore();
  let checked: Promise<unknown> = Promise.resolve();
  if (choice.app === 'console' && startsOnSetupCheck(hash)) {
    // The flow would show only this frame until the answer, so the gate waits for it here and starts
    // on the screen it leads to, a frame sooner.
    checked = beginEarlySetupCheck(askSetupStatus);
    render(<SignInBackdrop />, root);
  }

  return (async () => {
    await core;
    await checked;
    if (choice.app === 'kiosk') {
      const { Kiosk } = await loadKiosk();
      render(
        <ToastProvider>
          <Kiosk />
        </ToastProvider>,
        root,
      );
    } else {
      const backend = new RecorderBackend();
      render(
        <ToastProvider>
          <SessionGate backend={backend} {...slots} />
        </ToastProvider>,
        root,
      );
    }
  })().catch((error: unknown) => {
    console.error(error);
    render(
      <FatalScreen
        heading="Torvena could not start"
        text="This browser could not load the application core (WebAssembly). Reload the page, or try a current browser."
      />,
      root,
    );
  });
}
