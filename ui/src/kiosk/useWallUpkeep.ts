// What keeps an unattended wall going: its session kept alive, the recorder
// checked every 30 s (a new version or the daily 04:00 mark reloads the
// page), and the screen kept awake.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { RecorderBackend } from '../core/backend';
import type { ScreenLink } from './link';
import { nextDailyReload } from './wallPlan';

const SESSION_CHECK_MS = 60_000;
const RENEW_MS = 600_000;
const CHECK_MS = 30_000;

export function useSessionKeeper(backend: RecorderBackend, onLost: () => void): void {
  const lost = useRef(onLost);
  lost.current = onLost;
  useEffect(() => {
    backend.onSignedOut = () => lost.current();
    const check = setInterval(() => {
      if (!backend.session()) lost.current();
    }, SESSION_CHECK_MS);
    const renew = setInterval(() => void backend.renew().catch(() => {}), RENEW_MS);
    return () => {
      backend.onSignedOut = null;
      clearInterval(check);
      clearInterval(renew);
    };
  }, [backend]);
}

/** Whether the last check of the recorder failed. */
export function useReachability(link: Pick<ScreenLink, 'info'>, reload: () => void = () => location.reload()): boolean {
  const [down, setDown] = useState(false);
  useEffect(() => {
    let version: string | null = null;
    let nextReload = nextDailyReload(Date.now());
    let stopped = false;
    const check = async () => {
      try {
        const info = await link.info();
        if (stopped) return;
        setDown(false);
        if (version !== null && info.version !== version) return reload();
        version = info.version;
        if (Date.now() >= nextReload) {
          nextReload = nextDailyReload(Date.now());
          reload();
        }
      } catch {
        if (!stopped) setDown(true);
      }
    };
    void check();
    const timer = setInterval(check, CHECK_MS);
    window.addEventListener('online', check);
    window.addEventListener('offline', check);
    return () => {
      stopped = true;
      clearInterval(timer);
      window.removeEventListener('online', check);
      window.removeEventListener('offline', check);
    };
  }, [link]);
  return down;
}

interface WakeLockLike {
  release: () => Promise<void>;
  addEventListener: (type: 'release', listener: () => void) => void;
}

/** Holds a screen wake lock while the page is visible; asks again at each press. */
export function useWakeLock(): void {
  useEffect(() => {
    const wakeLock = (navigator as Navigator & { wakeLock?: { request: (type: 'screen') => Promise<WakeLockLike> } }).wakeLock;
    if (!wakeLock) return;
    let held: WakeLockLike | null = null;
    let ended = false;
    const ask = () => {
      if (held || ended || document.visibilityState !== 'visible') return;
      wakeLock.request('screen').then(
        (lock) => {
          if (ended) return void lock.release().catch(() => {});
          held = lock;
          lock.addEventListener('release', () => {
            if (held === lock) held = null;
          });
        },
        () => {},
      );
    };
    ask();
    document.addEventListener('visibilitychange', ask);
    window.addEventListener('pointerdown', ask);
    window.addEventListener('keydown', ask);
    return () => {
      ended = true;
      document.removeEventListener('visibilitychange', ask);
      window.removeEventListener('pointerdown', ask);
      window.removeEventListener('keydown', ask);
      void held?.release().catch(() => {});
    };
  }, []);
}
