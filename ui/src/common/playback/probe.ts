// Counters that browser tests read to prove that playback lets go of what it
// holds. Only a test build defines VITE_PLAYBACK_PROBE; in the shipped build
// `probe` is null and every count below is dead code.
export interface PlaybackProbe {
  /** Planners, transports and coverage timelines made and not yet freed. */
  coreObjects: number;
  /** Object URLs made and not yet revoked. */
  objectUrls: number;
  /** Window requests started. */
  fetches: number;
  /** Window bodies handed to a source buffer. */
  appends: number;
  /** Appends the browser refused for want of room. */
  quotaRefusals: number;
  /** Players made and not yet destroyed. */
  players: number;
  /** Source buffers made. */
  sourceBuffers: number;
}

declare global {
  interface Window {
    __playbackProbe?: PlaybackProbe;
  }
}

function makeProbe(): PlaybackProbe | null {
  if (import.meta.env.VITE_PLAYBACK_PROBE !== '1' || typeof window === 'undefined') return null;
  window.__playbackProbe ??= { coreObjects: 0, objectUrls: 0, fetches: 0, appends: 0, quotaRefusals: 0, players: 0, sourceBuffers: 0 };
  return window.__playbackProbe;
}

export const probe = makeProbe();

export function count(key: keyof PlaybackProbe, delta = 1): void {
  if (probe) probe[key] += delta;
}
