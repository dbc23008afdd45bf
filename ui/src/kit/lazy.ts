// Code fetched the first time it is needed: a screen, or the signed-in
// console behind the sign-in screen. Each piece is fetched once per page and
// kept, so showing it again is immediate.
import { useLayoutEffect, useState } from 'preact/hooks';

const loaded = new WeakMap<() => Promise<unknown>, unknown>();

export interface Lazy<T> {
  /** What `load` gave; null while it is on its way or when it failed. */
  value: T | null;
  error: unknown;
}

export function useLazy<T>(load: () => Promise<T>): Lazy<T> {
  const [value, setValue] = useState<{ value: T } | null>(() => (loaded.has(load) ? { value: loaded.get(load) as T } : null));
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);

  // Asked as the piece is first drawn, not after the next frame: code already on its way (a section's screen is
  // asked as the section is chosen) is shown as soon as it arrives.
  useLayoutEffect(() => {
    if (loaded.has(load)) {
      setValue({ value: loaded.get(load) as T });
      return;
    }
    let current = true;
    load().then(
      (answer) => {
        loaded.set(load, answer);
        if (current) setValue({ value: answer });
      },
      (error: unknown) => current && setFailure({ error }),
    );
    return () => {
      current = false;
    };
  }, [load]);

  const current = value && loaded.get(load) === value.value ? value.value : null;
  return { value: current, error: failure ? failure.error : null };
}
