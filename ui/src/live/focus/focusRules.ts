// The single-camera view's rules: the live bit rate from running byte
// counts, the cycle the arrows and swipes step through, the still's file
// name.

export interface StatsSample {
  bytes: number;
  at: number;
}

/**
 * A new byte count against the last: the bit rate when time moved on and the
 * count did not go back (a restarted counter gives none); the new count
 * always becomes the sample the next is measured from.
 */
export function nextBitrate(last: StatsSample | null, bytes: number, at: number): { sample: StatsSample; bps: number | null } {
  const sample = { bytes, at };
  if (!last || at <= last.at || bytes < last.bytes) return { sample, bps: null };
  return { sample, bps: ((bytes - last.bytes) * 8_000) / (at - last.at) };
}

/** The camera a step lands on: along the grid's cameras when the focused one is among two or more, else all cameras. */
export function stepCamera(focused: string, shown: readonly string[], all: readonly string[], step: 1 | -1): string | null {
  const cycle = shown.length >= 2 && shown.includes(focused) ? shown : all;
  const at = cycle.indexOf(focused);
  if (cycle.length === 0) return null;
  if (at < 0) return cycle[0];
  return cycle[(at + step + cycle.length) % cycle.length];
}

export const SWIPE_MIN_PX = 56;

/** A one-finger swipe: left steps forward, right steps back; mostly vertical or short moves do nothing. */
export function swipeStep(dx: number, dy: number): 1 | -1 | 0 {
  if (Math.abs(dx) <= SWIPE_MIN_PX || Math.abs(dx) <= 2 * Math.abs(dy)) return 0;
  return dx < 0 ? 1 : -1;
}

const pad = (n: number) => String(n).padStart(2, '0');

export function stillName(path: string, ms: number): string {
  const d = new Date(ms);
  const day = `${d.getFullYear()}${pad(d.getMonth() + 1)}${pad(d.getDate())}`;
  const time = `${pad(d.getHours())}${pad(d.getMinutes())}${pad(d.getSeconds())}`;
  return `${path}-${day}-${time}.jpg`;
}
