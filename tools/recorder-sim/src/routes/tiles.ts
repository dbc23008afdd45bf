// Map tiles for the console's street map: one picture for every zoom, x and y
// at /__sim/tiles/{z}/{x}/{y}.png, so browser tests can send the tile
// server's address here and never reach outside the machine.
import { crc32, deflateSync } from 'node:zlib';
import { failure, type Router } from '../router.js';

const SIZE = 256;

function chunk(type: string, data: Buffer): Buffer {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const check = Buffer.alloc(4);
  check.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, check]);
}

/** A pale 256 × 256 tile with a darker edge, so the grid shows in pictures of the map. */
function makeTile(): Buffer {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(SIZE, 0);
  header.writeUInt32BE(SIZE, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8-bit RGB, no interlace
  const rows = Buffer.alloc(SIZE * (1 + SIZE * 3));
  for (let y = 0; y < SIZE; y++) {
    const row = y * (1 + SIZE * 3);
    for (let x = 0; x < SIZE; x++) {
      const edge = x === 0 || y === 0;
      rows.fill(edge ? 0xb8 : 0xe8, row + 1 + x * 3, row + 4 + x * 3);
    }
  }
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([signature, chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

const TILE = makeTile();
const NUMBER = /^\d+$/;

export default function tiles(r: Router): void {
  r.control('GET', '/__sim/tiles/:z/:x/:y', ({ params }) => {
    const y = params.y.replace(/\.png$/, '');
    if (!NUMBER.test(params.z) || !NUMBER.test(params.x) || !NUMBER.test(y) || y === params.y) return failure(404, 'no such tile');
    return {
      body: TILE,
      headers: { 'content-type': 'image/png', 'cache-control': 'max-age=3600', 'access-control-allow-origin': '*' },
    };
  });
}
