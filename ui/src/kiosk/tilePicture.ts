// What a wall tile shows while its video is not playing, and the frames it
// keeps of its own video for those moments.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { PrivacyCover } from '../common/live/covers/store';
import { paintPrivacyCovers } from '../common/live/covers/geometry';
import type { LiveState } from '../common/live/LiveVideo';
import { objectAddress, releaseObjectAddress } from '../core/address';

export const FRAME_MAX_WIDTH = 960;
const FRAME_QUALITY = 0.8;
const FIRST_FRAME_MS = 2_000;
const FRAME_EVERY_MS = 15_000;

export interface TilePictureInput {
  offline: boolean;
  state: LiveState;
  /** The last frame kept of the tile's own video. */
  frame: string | null;
  /** The recorder's still, unless it failed to load. */
  still: string | null;
}

export interface TilePicture {
  /** The picture over the video, or null when the video shows (or nothing can). */
  picture: string | null;
  note: 'Camera offline' | 'Reconnecting' | null;
  /** Nothing to show and nothing gone wrong yet. */
  spinner: boolean;
}

/** The tile's own frame first, then the recorder's still; a note says why the video is not showing. */
export function tilePicture({ offline, state, frame, still }: TilePictureInput): TilePicture {
  const note = offline ? 'Camera offline' : state === 'error' ? 'Reconnecting' : null;
  if (!offline && state === 'playing') return { picture: null, note: null, spinner: false };
  const picture = frame ?? still;
  return { picture, note, spinner: !picture && !note };
}

/** A frame at most 960 px wide, the height in proportion. */
export function frameSize(width: number, height: number): { width: number; height: number } {
  const w = Math.min(FRAME_MAX_WIDTH, width);
  return { width: w, height: Math.round((height * w) / width) };
}

async function captureFrame(video: HTMLVideoElement, cover: PrivacyCover | undefined): Promise<Blob | null> {
  if (!video.videoWidth || !video.videoHeight) return null;
  const { width, height } = frameSize(video.videoWidth, video.videoHeight);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  ctx.drawImage(video, 0, 0, width, height);
  paintPrivacyCovers(ctx, width, height, cover);
  return new Promise((done) => canvas.toBlob(done, 'image/jpeg', FRAME_QUALITY));
}

/**
 * An object address of the last frame captured from `video` while it plays:
 * 2 s after it starts, then every 15 s, with the camera's covers painted in.
 * One is kept; the one before is released, and the last when the tile goes.
 */
export function useCapturedFrame(video: HTMLVideoElement | null, playing: boolean, cover: PrivacyCover | undefined): string | null {
  const [frame, setFrame] = useState<string | null>(null);
  const held = useRef<string | null>(null);
  const latestCover = useRef(cover);
  latestCover.current = cover;

  useEffect(() => {
    if (!video || !playing) return;
    let stopped = false;
    let every: ReturnType<typeof setInterval> | undefined;
    const capture = async () => {
      const blob = await captureFrame(video, latestCover.current).catch(() => null);
      if (stopped || !blob) return;
      const before = held.current;
      held.current = objectAddress(blob);
      setFrame(held.current);
      if (before) releaseObjectAddress(before);
    };
    const first = setTimeout(() => {
      void capture();
      every = setInterval(() => void capture(), FRAME_EVERY_MS);
    }, FIRST_FRAME_MS);
    return () => {
      stopped = true;
      clearTimeout(first);
      clearInterval(every);
    };
  }, [video, playing]);

  useEffect(
    () => () => {
      if (held.current) releaseObjectAddress(held.current);
      held.current = null;
    },
    [],
  );
  return frame;
}
