// Full screen for an unattended screen. A browser goes full screen only
// after a tap or key press, so the kiosk keeps a wish (on at load) and asks
// at every press while it holds; a refusal, or leaving full screen from the
// menu, turns the wish off so taps stop asking.
import { useEffect, useState } from 'preact/hooks';
import { isBackKey } from './useLongPress';

export const WISH_EVENT = 'torvena-kiosk-full-screen';

let wish = true;

export const fullScreenWish = () => wish;

export function setFullScreenWish(on: boolean): void {
  if (on === wish) return;
  wish = on;
  window.dispatchEvent(new Event(WISH_EVENT));
}

/** The browser lets this page ask for full screen. */
export const fullScreenOffered = () => document.fullscreenEnabled === true && typeof document.documentElement.requestFullscreen === 'function';

/** An element is full screen, or the window covers the screen (a browser started in its own kiosk mode). */
export const pageIsFullScreen = () =>
  !!document.fullscreenElement || (window.innerWidth >= screen.width && window.innerHeight >= screen.height);

/** Asks for full screen of the whole page when wished, not already so, and offered. */
export function askFullScreen(): void {
  if (!wish || pageIsFullScreen() || !fullScreenOffered()) return;
  document.documentElement.requestFullscreen().catch(() => setFullScreenWish(false));
}

/** The menu's button: the wish follows the choice; a refusal changes nothing more. */
export function chooseFullScreen(on: boolean): void {
  setFullScreenWish(on);
  const asked = on ? document.documentElement.requestFullscreen?.() : document.fullscreenElement ? document.exitFullscreen?.() : undefined;
  void asked?.catch(() => {});
}

/** Asks for full screen at every pointer press and every key press but a back key, for the kiosk's whole life. */
export function useFullScreenAsker(): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!isBackKey(event.key)) askFullScreen();
    };
    window.addEventListener('pointerdown', askFullScreen);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('pointerdown', askFullScreen);
      window.removeEventListener('keydown', onKey);
    };
  }, []);
}

export interface FullScreenState {
  /** The page counts as full screen. */
  full: boolean;
  /** The hint to tap for full screen applies. */
  offerTap: boolean;
}

const readState = (): FullScreenState => {
  const full = pageIsFullScreen();
  return { full, offerTap: !full && wish && fullScreenOffered() };
};

/** Whether the page is full screen, checked again whenever that may have changed. */
export function useFullScreenState(): FullScreenState {
  const [state, setState] = useState(readState);
  useEffect(() => {
    const check = () => setState(readState());
    check();
    document.addEventListener('fullscreenchange', check);
    window.addEventListener('resize', check);
    window.addEventListener(WISH_EVENT, check);
    return () => {
      document.removeEventListener('fullscreenchange', check);
      window.removeEventListener('resize', check);
      window.removeEventListener(WISH_EVENT, check);
    };
  }, []);
  return state;
}
