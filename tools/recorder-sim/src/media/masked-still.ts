// Every picture the recorder makes has its privacy masks blacked out: a
// still is drawn through ffmpeg with a mask picture made here (white where a
// polygon covers a pixel's centre). The same still with the same masks is
// made once.
import { createHash } from 'node:crypto';
import { spawnChild } from './children.js';

type Polygon = [number, number][];

const made = new Map<string, Buffer>();
/** Stills kept made; the time strip asks for a few hundred at most. */
const KEEP = 400;

/** The width and height in a JPEG's frame header, or null. */
export function jpegSize(jpeg: Buffer): { width: number; height: number } | null {
  let at = 2;
  while (at + 9 < jpeg.length && jpeg[at] === 0xff) {
    const marker = jpeg[at + 1];
    const length = jpeg.readUInt16BE(at + 2);
    // Start-of-frame markers, other than the ones that are not frames (DHT, JPG, DAC).
    if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker))
      return { height: jpeg.readUInt16BE(at + 5), width: jpeg.readUInt16BE(at + 7) };
    at += 2 + length;
  }
  return null;
}

function inside(polygon: Polygon, x: number, y: number): boolean {
  let odd = false;
  for (let i = 0, j = polygon.length - 1; i < polygon.length; j = i++) {
    const [xi, yi] = polygon[i];
    const [xj, yj] = polygon[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) odd = !odd;
  }
  return odd;
}

/** A binary greyscale picture (PGM) of the polygons, given as fractions of the picture. */
export function maskPicture(width: number, height: number, polygons: Polygon[]): Buffer {
  const head = Buffer.from(`P5\n${width} ${height}\n255\n`);
  const pixels = Buffer.alloc(width * height);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++)
      if (polygons.some((p) => inside(p, (x + 0.5) / width, (y + 0.5) / height))) pixels[y * width + x] = 255;
  return Buffer.concat([head, pixels]);
}

function run(jpeg: Buffer, mask: Buffer): Promise<Buffer> {
  return new Promise((done, failed) => {
    // The mask comes in on a second pipe (fd 3), the still on standard input.
    const ffmpeg = spawnChild(
      'ffmpeg',
      ['-v', 'error', '-nostdin', '-f', 'image2pipe', '-c:v', 'mjpeg', '-i', 'pipe:0', '-f', 'image2pipe', '-c:v', 'pgm', '-i', 'pipe:3',
        '-filter_complex', "[0:v]format=gbrp[a];[1:v]format=gbrp[b];[a][b]blend=all_expr='if(gt(B,127),0,A)',format=yuvj420p",
        '-frames:v', '1', '-f', 'image2pipe', '-c:v', 'mjpeg', '-q:v', '3', 'pipe:1'],
      { stdio: ['pipe', 'pipe', 'ignore', 'pipe'] },
    );
    const out: Buffer[] = [];
    ffmpeg.stdout!.on('data', (piece: Buffer) => out.push(piece));
    ffmpeg.once('error', failed);
    ffmpeg.once('exit', (code) => (code === 0 ? done(Buffer.concat(out)) : failed(new Error(`ffmpeg could not mask the still (${code})`))));
    ffmpeg.stdin!.end(jpeg);
    (ffmpeg.stdio[3] as NodeJS.WritableStream).end(mask);
  });
}

/** The still with the polygons blacked out. */
export async function maskedStill(jpeg: Buffer, polygons: Polygon[]): Promise<Buffer> {
  const size = jpegSize(jpeg);
  if (polygons.length === 0 || !size) return jpeg;
  const key = createHash('sha1').update(jpeg).update(JSON.stringify(polygons)).digest('hex');
  const kept = made.get(key);
  if (kept) return kept;
  const masked = await run(jpeg, maskPicture(size.width, size.height, polygons));
  if (made.size >= KEEP) made.delete(made.keys().next().value!);
  made.set(key, masked);
  return masked;
}
