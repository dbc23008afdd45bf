// Late answers. A request takes a token before it asks; when its answer comes
// back, the answer is applied only while the token is still current. One
// helper instead of a sequence number, a generation and an attempt counter
// written again in every screen.
import { useEffect, useMemo } from 'preact/hooks';

/** Whether the request that took this token may still apply its answer. */
export type Current = () => boolean;

export interface LatestToken {
  /** A token that stays current until a newer one is taken or `drop` is called. */
  take(): Current;
  /** A token that stays current until `drop` is called, whatever is taken after it. */
  hold(): Current;
  /** Every token handed out so far stops being current: the input changed, or the screen closed. */
  drop(): void;
}

export function latestToken(): LatestToken {
  let newest = 0;
  let generation = 0;
  return {
    take() {
      const mine = ++newest;
      const g = generation;
      return () => mine === newest && g === generation;
    },
    hold() {
      const g = generation;
      return () => g === generation;
    },
    drop() {
      generation++;
    },
  };
}

/** A token source for one component; every token it gave stops being current when the component goes. */
export function useLatestToken(): LatestToken {
  const latest = useMemo(latestToken, []);
  useEffect(() => latest.drop, [latest]);
  return latest;
}
