// One receive-only WebRTC session of a live stream, signalled over the
// recorder's HTTP interface with a single offer (no trickled candidates).
import { isObject } from '../../core/api/request';
import { soundlessWebRtcPaths } from './retry';

/** A session that has not shown a frame in this time is not going to: the path falls back to HLS. */
export const PLAY_WITHIN_MS = 12_000;
/** Host candidates on a local network gather in well under this; waiting longer only delays the picture. */
export const ICE_WAIT_MS = 1_500;

export type WebRtcEnd = 'refused' | 'lost' | 'sound';

/** The part of the backend a session needs: authorised JSON requests. */
export interface WebRtcBackend {
  raw(method: string, path: string, body?: unknown): Promise<unknown>;
}

export interface WebRtcAnswer {
  id: string;
  sdp: string;
  sound_left_out: boolean;
}

/** The recorder's answer, or null when it is not one this console can use. */
export function readWebRtcAnswer(answer: unknown): WebRtcAnswer | null {
  if (!isObject(answer) || typeof answer.id !== 'string' || typeof answer.sdp !== 'string') return null;
  return { id: answer.id, sdp: answer.sdp, sound_left_out: answer.sound_left_out === true };
}

const sessionPath = (id: string) => `/v1/live/webrtc/${encodeURIComponent(id)}`;

function gathered(pc: RTCPeerConnection): Promise<void> {
  return new Promise((resolve) => {
    if (pc.iceGatheringState === 'complete') return resolve();
    const done = () => {
      clearTimeout(timer);
      pc.removeEventListener('icegatheringstatechange', check);
      resolve();
    };
    const check = () => {
      if (pc.iceGatheringState === 'complete') done();
    };
    const timer = setTimeout(done, ICE_WAIT_MS);
    pc.addEventListener('icegatheringstatechange', check);
  });
}

/**
 * Starts a session that plays `path` into `video`; returns its teardown.
 * `onEnd` is called at most once, and never after the teardown was called.
 */
export function startWebRtc(
  backend: WebRtcBackend,
  iceServers: RTCIceServer[],
  path: string,
  video: HTMLVideoElement,
  onEnd: (why: WebRtcEnd) => void,
): () => void {
  let id: string | null = null;
  let tornDown = false;
  let played = false;
  let forSound = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let pc: RTCPeerConnection | null = null;

  const release = (sessionId: string) => {
    backend.raw('DELETE', sessionPath(sessionId)).catch(() => {
      // The recorder drops sessions nobody watches; a failed release changes nothing here.
    });
  };
  const onPlaying = () => {
    played = true;
    clearTimeout(timer);
  };
  const teardown = () => {
    if (tornDown) return;
    tornDown = true;
    clearTimeout(timer);
    video.removeEventListener('playing', onPlaying);
    pc?.close();
    video.srcObject = null;
    if (id !== null) release(id);
  };
  const end = () => {
    if (tornDown) return;
    teardown();
    onEnd(forSound ? 'sound' : played ? 'lost' : 'refused');
  };

  try {
    pc = new RTCPeerConnection({ iceServers });
  } catch {
    queueMicrotask(end);
    return teardown;
  }
  const peer = pc;
  timer = setTimeout(() => {
    if (!played) end();
  }, PLAY_WITHIN_MS);
  video.addEventListener('playing', onPlaying);
  peer.addTransceiver('video', { direction: 'recvonly' });
  peer.addTransceiver('audio', { direction: 'recvonly' });
  const stream = new MediaStream();
  peer.addEventListener('track', (event) => {
    stream.addTrack(event.track);
    if (video.srcObject !== stream) video.srcObject = stream;
    video.play().catch(() => {
      // A refused play() leaves the picture to the user's next gesture.
    });
  });
  peer.addEventListener('connectionstatechange', () => {
    if (peer.connectionState === 'failed') end();
  });

  (async () => {
    await peer.setLocalDescription(await peer.createOffer());
    await gathered(peer);
    if (tornDown) return;
    const raw = await backend.raw('POST', '/v1/live/webrtc', { path, sdp: peer.localDescription?.sdp ?? '' });
    const answer = readWebRtcAnswer(raw);
    if (tornDown) {
      if (answer) release(answer.id);
      return;
    }
    if (!answer) throw new Error('unusable answer');
    id = answer.id;
    if (answer.sound_left_out) {
      soundlessWebRtcPaths.add(path);
      if (!video.muted) {
        forSound = true;
        end();
        return;
      }
    }
    await peer.setRemoteDescription({ type: 'answer', sdp: answer.sdp });
  })().catch(() => end());

  return teardown;
}
