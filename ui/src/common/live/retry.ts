// When a live stream that failed is tried again, and which transport the
// next attempt takes. Pure: it keeps no state beyond the two page-wide sets.

/** A stream that failed is tried again after this long when it does not back off. */
export const RETRY_MS = 5_000;
/** A stream that keeps failing waits at most this long between attempts. */
export const MAX_RETRY_MS = 60_000;

/** The wait before the next attempt after `failures` failures in a row (0 for the first failure). */
export function retryDelay(backoff: boolean, failures: number): number {
  if (!backoff) return RETRY_MS;
  return Math.min(MAX_RETRY_MS, RETRY_MS * 2 ** Math.max(0, failures));
}

/** Paths whose WebRTC was refused: they play over HLS until the page is loaded again. */
export const refusedWebRtcPaths = new Set<string>();
/** Paths whose WebRTC answer left the sound out: an unmuted picture of them plays over HLS. */
export const soundlessWebRtcPaths = new Set<string>();

export interface TransportInputs {
  /** The backend's ICE server list; none means the recorder offers no WebRTC here. */
  ice: readonly unknown[] | null | undefined;
  path: string | null | undefined;
  muted: boolean;
  /** Whether the browser offers RTCPeerConnection. */
  peerConnections: boolean;
}

/** Whether the next attempt goes over WebRTC (else HLS). Reads the page-wide sets as they are now. */
export function choosesWebRtc({ ice, path, muted, peerConnections }: TransportInputs): boolean {
  if (!ice || !path || !peerConnections) return false;
  if (refusedWebRtcPaths.has(path)) return false;
  return !(soundlessWebRtcPaths.has(path) && !muted);
}
