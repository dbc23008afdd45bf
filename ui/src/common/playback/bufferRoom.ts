// What the player does when the browser refuses a window because its source
// buffer is full. At high speed the planner keeps 25 s of playing time ahead,
// which at 16× is 400 s of footage: more than a browser holds at a main
// stream's bit rate. Failing there would retry the same window every 3 s for
// ever, so instead: free what lies behind the playhead and try once more;
// refused again, hold the window (which also holds fetching ahead, since the
// planner fetches nothing while an append waits) until the playhead has used
// up part of what is buffered ahead, then free behind and try again.
// It does no I/O and reads no clock.
import type { MediaSnapshot } from '../../core/wasm';

// What lies just behind the playhead stays: a removal reaches on to the next
// key frame, and taking frames the element is still decoding stalls it for
// good. Ten seconds is well under a second of playing time at 16×.
export const KEEP_BEHIND_S = 10;
// The held window is tried again once the footage ahead has drained to this share.
export const DRAIN_SHARE = 0.5;
// How far from a buffered range the playhead still counts as in it.
const NEAR_S = 0.75;

/** Seconds buffered ahead of the playhead in the range that holds it. */
export function bufferedAhead(snapshot: MediaSnapshot): number {
  const t = snapshot.current_time;
  const range = snapshot.buffered.find(([start, end]) => start - NEAR_S <= t && t <= end + NEAR_S);
  return range ? Math.max(0, range[1] - t) : 0;
}

/** The end of what may be freed behind the playhead, or null when nothing lies there. */
export function freeableBehind(snapshot: MediaSnapshot): number | null {
  const end = snapshot.current_time - KEEP_BEHIND_S;
  const first = snapshot.buffered[0];
  return first && end > 0 && first[0] < end ? end : null;
}

export class BufferRoom {
  /** Room behind the playhead was already freed for the window at the head. */
  private freed = false;
  /** Seconds buffered ahead when the window was held; null while nothing is held. */
  private heldAhead: number | null = null;

  holding(): boolean {
    return this.heldAhead !== null;
  }

  appended(): void {
    this.freed = false;
  }

  /** A seek or a failure dropped the window. */
  forget(): void {
    this.freed = false;
    this.heldAhead = null;
  }

  /** After a refusal: the end of what to free before trying again, or null when the window is now held. */
  refused(snapshot: MediaSnapshot): number | null {
    if (!this.freed) {
      this.freed = true;
      const behind = freeableBehind(snapshot);
      if (behind !== null) return behind;
    }
    this.heldAhead = bufferedAhead(snapshot);
    return null;
  }

  /** Whether the held window may be tried again. */
  mayRetry(snapshot: MediaSnapshot): boolean {
    return this.heldAhead !== null && bufferedAhead(snapshot) <= this.heldAhead * DRAIN_SHARE;
  }

  /** Lets the held window go again: the end of what to free behind first, if anything. */
  releaseBehind(snapshot: MediaSnapshot): number | null {
    this.heldAhead = null;
    this.freed = true;
    return freeableBehind(snapshot);
  }
}
