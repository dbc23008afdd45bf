import jsQR from 'jsqr';
import { describe, expect, it } from 'vitest';
import { qrModules, qrPath } from './qr';

// Draws the modules with a 4-module white border, 4 pixels each, as a scanner would see them.
function decode(modules: boolean[][]): string | null {
  const scale = 4;
  const border = 4;
  const size = (modules.length + 2 * border) * scale;
  const pixels = new Uint8ClampedArray(size * size * 4).fill(255);
  modules.forEach((row, r) =>
    row.forEach((dark, c) => {
      if (!dark) return;
      for (let y = 0; y < scale; y++)
        for (let x = 0; x < scale; x++) {
          const i = (((r + border) * scale + y) * size + (c + border) * scale + x) * 4;
          pixels.fill(0, i, i + 3);
        }
    }),
  );
  return jsQR(pixels, size, size)?.data ?? null;
}

describe('QR codes', () => {
  it.each([
    // Level M holds 42 bytes in version 3 (29 modules a side) and 62 in version 4 (33).
    ['42 characters fill version 3', `https://app.torvena.com/claim?code=${'A'.repeat(7)}`, 29],
    ['43 characters need version 4', `https://app.torvena.com/claim?code=${'a'.repeat(8)}`, 33],
    ['152 characters fill version 8', `https://x.example/?q=${'9'.repeat(131)}`, 49],
  ])('%s decodes back in the smallest level-M version', (_name, text, side) => {
    const modules = qrModules(text);
    expect(modules.length).toBe(side);
    expect(decode(modules)).toBe(text);
  });

  it('draws one square per dark module at x = column, y = row', () => {
    const path = qrPath([
      [true, false],
      [false, true],
    ]);
    expect(path).toBe('M0 0h1v1h-1zM1 1h1v1h-1z');
  });
});
