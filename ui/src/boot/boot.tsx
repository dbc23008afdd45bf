// The page's start: the stored theme first, then the one application this
// address runs (the wall screen, a shared clip or the console), each loaded
// only when it is the one.
import { render, type ComponentChildren } from 'preact';
import { RecorderBackend } from '../core/backend';
import { initCore } from '../core/wasm';
import { applyTheme, readTheme, ToastProvider } from '../kit';
import { FatalScreen, LoadFailedScreen } from './FatalScreen';
import { isKioskHash, startChoice } from '../core/routes';
import { loadKiosk } from '../kiosk';
import { loadSharedClip } from '../shared';
import { SessionGate, type SessionGateProps } from './SessionGate';

export type ConsoleSlots = Pick<SessionGateProps, 'signedIn' | 'firstRunSetup'>;

export interface BootDeps {
  root: HTMLElement;
  hash: string;
  loadCore: () => Promise<unknown>;
  loadKiosk: () => Promise<{ Kiosk: () => ComponentChildren }>;
  loadSharedClip: () => Promise<{ mountSharedClip: (root: HTMLElement, token: string) => void }>;
  reload: () => void;
}

const defaults = (): Omit<BootDeps, 'root'> => ({
  hash: location.hash,
  loadCore: () => initCore(),
  loadKiosk,
  loadSharedClip,
  reload: () => location.reload(),
});

export function bootConsole(slots: ConsoleSlots, deps: Partial<BootDeps> & Pick<BootDeps, 'root'>): Promise<void> {
  const { root, hash, loadCore, loadKiosk, loadSharedClip, reload } = { ...defaults(), ...deps };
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

  return (async () => {
    await loadCore();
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
