// The signed-in user's preferences on the recorder. Every preference is
// written whole under its key, so a list written before the stored one was
// read would replace the user's views, tours or map with what this page
// happens to hold: nothing is written until the read has succeeded, and the
// read is tried again until it does.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { ConsoleApi, Prefs } from '../api';

/** A failed read is tried again after this long, for as long as the page stays. */
export const PREFS_RETRY_MS = 5_000;

/** "loading" until the first read has answered; "failed" while reads fail; "ready" once one succeeded. */
export type PrefsStatus = 'loading' | 'failed' | 'ready';

export const PREFS_NOT_READ = 'Your preferences could not be read from the recorder yet, so nothing was saved. Try again in a moment.';

export interface Preferences {
  prefs: Prefs;
  prefsStatus: PrefsStatus;
  /**
   * Writes one preference, made by `change` from its stored value, once the
   * stored preferences were read; resolves once the recorder kept it. The
   * page shows the new value at once; when the write fails, the value shown
   * before comes back and the promise fails.
   */
  setPref: (key: string, change: (stored: unknown) => unknown) => Promise<void>;
}

export function usePreferences(api: Pick<ConsoleApi, 'prefs' | 'putPrefs'>): Preferences {
  const [prefs, setPrefs] = useState<Prefs>({});
  const [prefsStatus, setStatus] = useState<PrefsStatus>('loading');
  // The values the writes are made from, current between renders.
  const stored = useRef<Prefs>({});
  const status = useRef<PrefsStatus>('loading');
  const firstAnswer = useRef<{ promise: Promise<void>; settle: () => void } | null>(null);
  if (!firstAnswer.current) {
    let settle = () => {};
    const promise = new Promise<void>((done) => (settle = done));
    firstAnswer.current = { promise, settle };
  }

  const show = (next: Prefs) => {
    stored.current = next;
    setPrefs(next);
  };

  useEffect(() => {
    let stopped = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const settle = (next: PrefsStatus) => {
      status.current = next;
      setStatus(next);
      firstAnswer.current?.settle();
    };
    const read = () =>
      api.prefs().then(
        (answer) => {
          if (stopped) return;
          show(answer);
          settle('ready');
        },
        () => {
          if (stopped) return;
          settle('failed');
          timer = setTimeout(read, PREFS_RETRY_MS);
        },
      );
    void read();
    return () => {
      stopped = true;
      clearTimeout(timer);
    };
  }, [api]);

  // Waits for the first read; fails with a sentence while reads fail.
  const prefsRead = useCallback(async () => {
    await firstAnswer.current?.promise;
    if (status.current !== 'ready') throw new Error(PREFS_NOT_READ);
  }, []);

  const setPref = useCallback(
    async (key: string, change: (stored: unknown) => unknown) => {
      await prefsRead();
      const before = stored.current;
      const value = change(before[key]);
      show({ ...before, [key]: value });
      try {
        await api.putPrefs({ [key]: value });
      } catch (error) {
        // Put back what was shown, unless a later change has replaced it meanwhile.
        if (stored.current[key] === value) {
          const { [key]: _failed, ...rest } = stored.current;
          show(key in before ? { ...rest, [key]: before[key] } : rest);
        }
        throw error;
      }
    },
    [api, prefsRead],
  );

  return useMemo(() => ({ prefs, prefsStatus, setPref }), [prefs, prefsStatus, setPref]);
}
