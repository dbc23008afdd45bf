// HLS for live pictures: the playback library on Media Source Extensions
// where the browser has them, else the browser's own HLS playback. The
// library is most of the live section's weight, so it is fetched only when a
// picture first takes this road: WebRTC and native pictures never load it.
// Its light build is enough: live pictures use no subtitles, alternate audio,
// encrypted media or content steering, which is what that build leaves out.
import type Hls from 'hls.js';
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

type HlsLibrary = typeof Hls;

let library: Promise<HlsLibrary> | null = null;

/** The library, fetched once for the page; a failed fetch is tried again by the next caller. */
export function loadHlsLibrary(): Promise<HlsLibrary> {
  library ??= import('hls.js/light').then(
    (module) => module.default,
    (error: unknown) => {
      library = null;
      throw error;
    },
  );
  return library;
}

interface MediaSourceScope {
  ManagedMediaSource?: { isTypeSupported?: (type: string) => boolean };
  MediaSource?: { isTypeSupported?: (type: string) => boolean };
  WebKitMediaSource?: { isTypeSupported?: (type: string) => boolean };
  SourceBuffer?: { prototype?: { appendBuffer?: unknown; remove?: unknown } };
  WebKitSourceBuffer?: { prototype?: { appendBuffer?: unknown; remove?: unknown } };
}

// The types the library probes before it claims a browser: any one of them will do.
const VIDEO_CODECS = ['avc1.42E01E,mp4a.40.2', 'av01.0.01M.08', 'vp09.00.50.08'];
const AUDIO_CODECS = ['mp4a.40.2', 'fLaC'];

/**
 * Whether the library can play here (it needs Media Source Extensions), decided
 * without fetching it, by the same test the library applies. Checked first: a
 * browser that also plays HLS natively still gets the library.
 */
export function hlsLibrarySupported(scope: MediaSourceScope = globalThis as MediaSourceScope): boolean {
  const mediaSource = scope.ManagedMediaSource ?? scope.MediaSource ?? scope.WebKitMediaSource;
  if (!mediaSource) return false;
  const buffer = scope.SourceBuffer ?? scope.WebKitSourceBuffer;
  if (buffer && !(buffer.prototype && typeof buffer.prototype.appendBuffer === 'function' && typeof buffer.prototype.remove === 'function'))
    return false;
  const supports = mediaSource.isTypeSupported;
  if (typeof supports !== 'function') return false;
  return (
    VIDEO_CODECS.some((codecs) => supports.call(mediaSource, `video/mp4;codecs=${codecs}`)) ||
    AUDIO_CODECS.some((codec) => supports.call(mediaSource, `audio/mp4;codecs=${codec}`))
  );
}

export function nativeHlsSupported(video: HTMLVideoElement): boolean {
  return video.canPlayType('application/vnd.apple.mpegurl') !== '';
}

const tryPlay = (video: HTMLVideoElement) => {
  video.play().catch(() => {
    // A refused play() leaves the picture to the user's next gesture.
  });
};

/**
 * Plays `url` through the library, once it is fetched. A library that can't be
 * fetched counts as a fatal error, so the picture is tried again like any other.
 */
export function playWithLibrary(url: string, video: HTMLVideoElement, { onFatal }: HlsHandlers): HlsRun {
  let stopped = false;
  let hls: Hls | null = null;
  const fail = () => {
    if (stopped) return;
    stopped = true;
    hls?.destroy();
    onFatal();
  };
  loadHlsLibrary().then((Library) => {
    if (stopped) return;
    hls = startPlayer(Library, url, video, fail);
    // An error reported while the player started found no player to destroy.
    if (stopped) hls.destroy();
  }, fail);
  return {
    stop: () => {
      if (stopped) return;
      stopped = true;
      hls?.destroy();
    },
  };
}

/** The worker is off: the page's policy allows no worker from a blob. */
function startPlayer(Library: HlsLibrary, url: string, video: HTMLVideoElement, onFatal: () => void): Hls {
  const hls = new Library({
    enableWorker: false,
    lowLatencyMode: false,
    // The first fragment is fetched while the media source opens, which can take a good part of the wait.
    startFragPrefetch: true,
    liveSyncDurationCount: LIVE_SYNC_SEGMENTS,
    liveMaxLatencyDurationCount: LIVE_MAX_LAG_SEGMENTS,
    xhrSetup: (xhr) => {
      xhr.withCredentials = true;
    },
    fetchSetup: (context, init) => new Request(context.url, { ...init, credentials: 'include' }),
  });
  hls.on(Library.Events.MANIFEST_PARSED, () => tryPlay(video));
  hls.on(Library.Events.ERROR, (_event, data) => {
    if (data.fatal) onFatal();
  });
  hls.loadSource(url);
  hls.attachMedia(video);
  return hls;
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
