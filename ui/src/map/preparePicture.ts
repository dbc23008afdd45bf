// Preparing a floor plan's picture for the preferences: reduced to a long
// side the recorder can keep and compressed as JPEG, trying smaller sizes and
// lower qualities in turn until it fits. The picture is stored as a data
// address inside the user's preferences, so its size is counted in
// characters.
import { objectAddress, releaseObjectAddress } from '../core/address';

export const PICTURE_TYPES = ['image/png', 'image/jpeg', 'image/webp'];
/** Long sides tried in turn: as sharp as a floor drawing needs, down to what still reads. */
export const LONG_SIDES = [1600, 1280, 1024, 800];
export const QUALITIES = [0.84, 0.72, 0.6, 0.5];
/** The largest picture one plan may keep in the preferences. */
export const PICTURE_LIMIT = 700_000;

export const WRONG_TYPE = 'Choose a PNG, JPEG or WebP image.';
export const UNREADABLE = 'This file could not be read as an image.';
export const NO_CANVAS = 'This browser cannot resize images.';
export const TOO_DETAILED =
  'This image is too detailed to store, even reduced to 800 pixels. Try a simpler drawing, or crop it to the area you need.';

export interface PreparedPicture {
  dataUrl: string;
  width: number;
  height: number;
}

export type Preparation = { ok: true; picture: PreparedPicture } | { ok: false; error: string };

/** Paints the picture at a size and encodes it as JPEG at a quality; answers the data address. */
export type Encode = (width: number, height: number, quality: number) => string;

/**
 * The first JPEG of at most `PICTURE_LIMIT` characters along the ladder, or
 * null when none fits. A size whose width equals the last one tried is
 * skipped: a small picture is never enlarged, so every long side would give
 * the same result.
 */
export function fitPicture(natural: { width: number; height: number }, encode: Encode): PreparedPicture | null {
  const long = Math.max(natural.width, natural.height);
  let lastWidth = -1;
  for (const side of LONG_SIDES) {
    const scale = Math.min(1, side / long);
    const width = Math.max(1, Math.round(natural.width * scale));
    const height = Math.max(1, Math.round(natural.height * scale));
    if (width === lastWidth) continue;
    lastWidth = width;
    for (const quality of QUALITIES) {
      const dataUrl = encode(width, height, quality);
      if (dataUrl.startsWith('data:image/jpeg') && dataUrl.length <= PICTURE_LIMIT) return { dataUrl, width, height };
    }
  }
  return null;
}

function decode(file: Blob): Promise<HTMLImageElement | null> {
  return new Promise((resolve) => {
    const url = objectAddress(file);
    const image = new Image();
    const done = (ok: boolean) => {
      releaseObjectAddress(url);
      resolve(ok ? image : null);
    };
    image.onload = () => done(true);
    image.onerror = () => done(false);
    image.src = url;
  });
}

/** Reads the chosen file and fits it; every failure is the sentence the dialog shows. */
export async function preparePicture(file: File): Promise<Preparation> {
  if (!PICTURE_TYPES.includes(file.type)) return { ok: false, error: WRONG_TYPE };
  const image = await decode(file);
  const natural = image && { width: image.naturalWidth, height: image.naturalHeight };
  if (!image || !natural || Math.max(natural.width, natural.height) <= 0) return { ok: false, error: UNREADABLE };
  const canvas = document.createElement('canvas');
  const context = canvas.getContext('2d');
  if (!context) return { ok: false, error: NO_CANVAS };
  const picture = fitPicture(natural, (width, height, quality) => {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // JPEG has no transparency: a drawing's clear parts become white, not black.
    context.fillStyle = '#fff';
    context.fillRect(0, 0, width, height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.drawImage(image, 0, 0, width, height);
    return canvas.toDataURL('image/jpeg', quality);
  });
  return picture ? { ok: true, picture } : { ok: false, error: TOO_DETAILED };
}

/** "1600 × 1200 · 1,412 KB": the prepared picture's size as the dialog shows it. */
export function pictureSummary(picture: PreparedPicture): string {
  const kb = Math.max(1, Math.round((picture.dataUrl.length * 0.75) / 1024));
  return `${picture.width} × ${picture.height} · ${kb.toLocaleString('en-US')} KB`;
}

/** A plan's name from its file: no extension, "_" and "-" runs as spaces, at most 60 characters. */
export function nameFromFile(fileName: string): string {
  return fileName
    .replace(/\.[^.]*$/, '')
    .replace(/[_-]+/g, ' ')
    .trim()
    .slice(0, 60);
}
