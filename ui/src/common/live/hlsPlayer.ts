// HLS for live pictures: the playback library on Media Source Extensions
// where the browser has them, else the browser's own HLS playback.
import Hls from 'hls.js';
import { checkedAddress } from '../../core/address';

/** Where playback sits behind the live edge, in target segment durations. */
export const LIVE_SYNC_SEGMENTS = 3;
/** Falling further behind than this jumps forward to the live edge. */
export const LIVE_MAX_LAG_SEGMENTS = 6;

export interface HlsHandlers {
  onFatal: () => void;
}

/** A running HLS player; `stop` destroys it. */
export interface HlsRun {
  stop: () => void;
}

/** Media Source Extensions are checked first: a browser that also plays HLS natively still gets the library. */
export function hlsLibrarySupported(): boolean {
  return Hls.isSupported();
}

export function nativeHlsSupported(video: HTMLVideoElement): boolean {
  return video.canPlayType('application/vnd.apple.mpegurl') !== '';
}

const tryPlay = (video: HTMLVideoElement) => {
  video.play().catch(() => {
    // A refused play() leaves the picture to the user's next gesture.
  });
};

/** Plays `url` through the library. The worker is off: the page's policy allows no worker from a blob. */
export function playWithLibrary(url: string, video: HTMLVideoElement, { onFatal }: HlsHandlers): HlsRun {
  const hls = new Hls({
    enableWorker: false,
    lowLatencyMode: false,
    liveSyncDurationCount: LIVE_SYNC_SEGMENTS,
    liveMaxLatencyDurationCount: LIVE_MAX_LAG_SEGMENTS,
    xhrSetup: (xhr) => {
      xhr.withCredentials = true;
    },
    fetchSetup: (context, init) => new Request(context.url, { ...init, credentials: 'include' }),
  });
  let stopped = false;
  hls.on(Hls.Events.MANIFEST_PARSED, () => tryPlay(video));
  hls.on(Hls.Events.ERROR, (_event, data) => {
    if (!data.fatal || stopped) return;
    stopped = true;
    hls.destroy();
    onFatal();
  });
  hls.loadSource(url);
  hls.attachMedia(video);
  return {
    stop: () => {
      if (stopped) return;
      stopped = true;
      hls.destroy();
    },
  };
}

/** Plays `url` as the element's own source; its "error" counts as fatal. */
export function playNatively(url: string, video: HTMLVideoElement, { onFatal }: HlsHandlers): HlsRun {
  const onError = () => onFatal();
  const source = checkedAddress(url);
  if (!source) {
    // Reported once the caller holds the run, as an element's error would be.
    queueMicrotask(onFatal);
    return { stop: () => {} };
  }
  video.addEventListener('error', onError);
  video.src = source;
  tryPlay(video);
  return { stop: () => video.removeEventListener('error', onError) };
}
