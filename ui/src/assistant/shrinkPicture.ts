// Pictures are shrunk and re-encoded as JPEG in the page before they are sent,
// over white so transparent areas do not turn black.
import { objectAddress, releaseObjectAddress } from '../core/address';

export const LONGEST_SIDE = 1568;
export const JPEG_QUALITY = 0.85;

export interface PreparedPicture {
  /** A data URL of the JPEG. */
  src: string;
  /** The JPEG's base64 text without the data-URL head. */
  base64: string;
}

export type Shrinker = (file: File) => Promise<PreparedPicture>;

export function shrunkSize(width: number, height: number): { width: number; height: number } {
  const factor = Math.min(1, LONGEST_SIDE / Math.max(width, height, 1));
  return { width: Math.max(1, Math.round(width * factor)), height: Math.max(1, Math.round(height * factor)) };
}

function decode(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('not a picture'));
    image.src = url;
  });
}

export const shrinkPicture: Shrinker = async (file) => {
  const url = objectAddress(file);
  try {
    const image = await decode(url);
    const { width, height } = shrunkSize(image.naturalWidth, image.naturalHeight);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    if (!context) throw new Error('no canvas');
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, width, height);
    context.drawImage(image, 0, 0, width, height);
    const src = canvas.toDataURL('image/jpeg', JPEG_QUALITY);
    const base64 = src.startsWith('data:image/jpeg;base64,') ? src.slice('data:image/jpeg;base64,'.length) : '';
    if (!base64) throw new Error('empty picture');
    return { src, base64 };
  } finally {
    releaseObjectAddress(url);
  }
};
