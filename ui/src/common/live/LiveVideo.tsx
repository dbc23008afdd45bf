// One camera stream's live picture: WebRTC first, HLS when WebRTC is refused,
// retried on its own, with a small note while it connects or reconnects.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { Spinner } from '../../kit';
import { classes } from '../../kit/classes';
import { hlsLibrarySupported, nativeHlsSupported, playNatively, playWithLibrary, type HlsRun } from './hlsPlayer';
import { choosesWebRtc, refusedWebRtcPaths, retryDelay } from './retry';
import { startWebRtc, type WebRtcBackend } from './webrtc';
import './video.css';

export type LiveState = 'connecting' | 'playing' | 'error';

export interface LiveBackend extends WebRtcBackend {
  readonly liveIce: RTCIceServer[] | null;
}

export interface LiveVideoProps {
  backend: LiveBackend;
  /** The stream's HLS playlist address; it holds no token. */
  url: string;
  /** The stream path WebRTC asks for. */
  path?: string | null;
  cover?: boolean;
  muted?: boolean;
  onState?: (state: LiveState) => void;
  backoff?: boolean;
  quiet?: boolean;
  videoRef?: (video: HTMLVideoElement | null) => void;
  /** Nothing starts yet (the picture shows "Connecting"): which stream to ask for is still being learnt. */
  hold?: boolean;
}

export function LiveVideo({ backend, url, path, cover, muted = true, onState, backoff = false, quiet, videoRef, hold = false }: LiveVideoProps) {
  const video = useRef<HTMLVideoElement>(null);
  const [state, setState] = useState<LiveState>('connecting');
  const [retrySeq, setRetrySeq] = useState(0);
  const [rtcSeq, setRtcSeq] = useState(0);
  const failures = useRef(0);
  const reported = useRef<LiveState | null>(null);
  const latestOnState = useRef(onState);
  latestOnState.current = onState;
  const latestVideoRef = useRef(videoRef);
  latestVideoRef.current = videoRef;
  // One callback for the element's life, so the parent hears of it once, not at every render.
  const setVideo = useCallback((element: HTMLVideoElement | null) => {
    video.current = element;
    latestVideoRef.current?.(element);
  }, []);

  const ice = backend.liveIce;
  const webRtc = choosesWebRtc({ ice, path, muted, peerConnections: typeof RTCPeerConnection === 'function' });

  useEffect(() => {
    if (reported.current === state) return;
    reported.current = state;
    latestOnState.current?.(state);
  }, [state]);

  // Started as soon as the element is in the page, not a frame later: the offer, and after a refusal the
  // HLS player, are what the first picture waits for.
  useLayoutEffect(() => {
    const element = video.current;
    if (!element || hold) return;
    let live = true;
    let retryTimer: ReturnType<typeof setTimeout> | undefined;
    const later = (bump: () => void, afterDelay: boolean) => {
      if (!afterDelay) return bump();
      const wait = retryDelay(backoff, failures.current);
      failures.current++;
      retryTimer = setTimeout(() => live && bump(), wait);
    };
    const bumpRetry = () => setRetrySeq((n) => n + 1);
    const bumpRtc = () => setRtcSeq((n) => n + 1);
    const failed = () => {
      if (!live) return;
      setState('error');
      later(bumpRetry, true);
    };
    setState('connecting');
    const onPlaying = () => {
      failures.current = 0;
      setState('playing');
    };
    element.addEventListener('playing', onPlaying);

    let stopRtc: (() => void) | null = null;
    let hls: HlsRun | null = null;
    if (webRtc && path) {
      stopRtc = startWebRtc(backend, ice ?? [], path, element, (why) => {
        if (!live) return;
        if (why === 'refused') {
          refusedWebRtcPaths.add(path);
          bumpRtc();
        } else if (why === 'lost') {
          setState('error');
          later(bumpRtc, backoff);
        } else {
          bumpRtc();
        }
      });
    } else if (hlsLibrarySupported()) {
      hls = playWithLibrary(url, element, { onFatal: failed });
    } else if (nativeHlsSupported(element)) {
      hls = playNatively(url, element, { onFatal: failed });
    } else {
      setState('error');
    }

    return () => {
      live = false;
      clearTimeout(retryTimer);
      element.removeEventListener('playing', onPlaying);
      stopRtc?.();
      hls?.stop();
      element.removeAttribute('src');
      element.load();
    };
  }, [url, path, backend, ice, backoff, webRtc, retrySeq, rtcSeq, hold]);

  return (
    <>
      <video
        ref={setVideo}
        class={classes('live-video', cover && 'cover')}
        muted={muted}
        playsInline
        autoplay
      />
      {!quiet && state !== 'playing' && (
        <div class="live-video-note">
          <Spinner />
          {state === 'connecting' ? 'Connecting' : 'Reconnecting'}
        </div>
      )}
    </>
  );
}
