// Saves the frame on screen at the picture's own size, with the camera's
// privacy covers painted in, as a JPEG download.
import { saveBlob } from '../../core/files';
import type { PrivacyCover } from '../../common/live/covers/store';
import { paintPrivacyCovers } from '../../common/live/covers/geometry';
import { stillName } from './focusRules';

export const NO_PICTURE = 'There is no picture to save yet';
const JPEG_QUALITY = 0.92;

/** Answers an error text, or null once the download has started. */
export async function saveStill(video: HTMLVideoElement | null, path: string, cover: PrivacyCover | undefined, now = Date.now()): Promise<string | null> {
  if (!video || video.videoWidth === 0) return NO_PICTURE;
  const canvas = document.createElement('canvas');
  canvas.width = video.videoWidth;
  canvas.height = video.videoHeight;
  const ctx = canvas.getContext('2d');
  if (!ctx) return NO_PICTURE;
  ctx.drawImage(video, 0, 0, canvas.width, canvas.height);
  paintPrivacyCovers(ctx, canvas.width, canvas.height, cover);
  const blob = await new Promise<Blob | null>((done) => canvas.toBlob(done, 'image/jpeg', JPEG_QUALITY));
  if (!blob) return NO_PICTURE;
  saveBlob(blob, stillName(path, now));
  return null;
}
