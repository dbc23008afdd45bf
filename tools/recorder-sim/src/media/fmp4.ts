// A fragmented MP4 cut into its initialisation segment and its fragments,
// so that a window of footage can be put together from any of them: each
// fragment's decode times are moved to where the window places it.
import { readFileSync } from 'node:fs';

interface Box {
  type: string;
  start: number;
  end: number;
  /** Where the box's contents start. */
  body: number;
}

function boxes(data: Buffer, from: number, to: number): Box[] {
  const found: Box[] = [];
  let at = from;
  while (at + 8 <= to) {
    let size = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    let header = 8;
    if (size === 1) {
      size = Number(data.readBigUInt64BE(at + 8));
      header = 16;
    } else if (size === 0) size = to - at;
    if (size < header || at + size > to) break;
    found.push({ type, start: at, end: at + size, body: at + header });
    at += size;
  }
  return found;
}

const child = (data: Buffer, parent: Box, type: string) => boxes(data, parent.body, parent.end).find((b) => b.type === type);
const children = (data: Buffer, parent: Box, type: string) => boxes(data, parent.body, parent.end).filter((b) => b.type === type);

export interface Footage {
  init: Buffer;
  /** One fragment per second of footage, key frame first. */
  fragments: Buffer[];
  /** Track id to its timescale. */
  timescales: Map<number, number>;
}

function timescales(data: Buffer, moov: Box): Map<number, number> {
  const scales = new Map<number, number>();
  for (const trak of children(data, moov, 'trak')) {
    const tkhd = child(data, trak, 'tkhd');
    const mdia = child(data, trak, 'mdia');
    const mdhd = mdia && child(data, mdia, 'mdhd');
    if (!tkhd || !mdhd) continue;
    const trackId = data.readUInt32BE(tkhd.body + (data[tkhd.body] === 1 ? 20 : 12));
    const scale = data.readUInt32BE(mdhd.body + (data[mdhd.body] === 1 ? 20 : 12));
    scales.set(trackId, scale);
  }
  return scales;
}

export function readFootage(file: string): Footage {
  const data = readFileSync(file);
  const top = boxes(data, 0, data.length);
  const moov = top.find((b) => b.type === 'moov');
  if (!moov) throw new Error(`${file} has no moov box`);
  const fragments: Buffer[] = [];
  for (let i = 0; i < top.length; i++) {
    if (top[i].type !== 'moof') continue;
    const mdat = top[i + 1];
    if (mdat?.type !== 'mdat') continue;
    fragments.push(data.subarray(top[i].start, mdat.end));
  }
  return { init: data.subarray(0, moov.end), fragments, timescales: timescales(data, moov) };
}

/**
 * A copy of fragment `slot` whose every track starts `atSeconds` into the
 * window instead of `slot` seconds into the recording; what a track carries
 * before its key frame (audio priming) is kept, never pushed below zero.
 */
export function placeFragment(footage: Footage, slot: number, atSeconds: number): Buffer {
  const copy = Buffer.from(footage.fragments[slot]);
  const moof = boxes(copy, 0, copy.length)[0];
  for (const traf of children(copy, moof, 'traf')) {
    const tfhd = child(copy, traf, 'tfhd');
    const tfdt = child(copy, traf, 'tfdt');
    if (!tfhd || !tfdt) continue;
    const scale = footage.timescales.get(copy.readUInt32BE(tfhd.body + 4)) ?? 1000;
    const wide = copy[tfdt.body] === 1;
    const old = wide ? Number(copy.readBigUInt64BE(tfdt.body + 4)) : copy.readUInt32BE(tfdt.body + 4);
    const moved = Math.max(0, old - slot * scale + Math.round(atSeconds * scale));
    if (wide) copy.writeBigUInt64BE(BigInt(moved), tfdt.body + 4);
    else copy.writeUInt32BE(moved, tfdt.body + 4);
  }
  return copy;
}
