import { describe, expect, it } from 'vitest';
import { blockLevel, Downsampler, littleEndianPcm } from './downsampler';

const block = (n: number, value = 0.5) => new Float32Array(n).fill(value);

describe('downsampler', () => {
  it('48,000 to 8,000 Hz averages six samples each and carries the rest into the next block', () => {
    const d = new Downsampler(48_000, 8_000);
    const sizes = [1, 2, 3].map(() => d.push(block(2_048)).length);
    // 2,048 = 6 × 341 + 2; the leftovers add up to a 342nd sample in the third block.
    expect(sizes).toEqual([341, 341, 342]);
    expect(d.push(block(6))[0]).toBe(Math.round(0.5 * 32_767));
  });

  it('a 44,100 Hz context keeps its fractional place across blocks', () => {
    const d = new Downsampler(44_100, 8_000);
    let total = 0;
    for (let i = 0; i < 100; i++) total += d.push(block(2_048)).length;
    expect(total).toBe(Math.floor((100 * 2_048 * 8_000) / 44_100));
  });

  it('never raises the rate, and holds samples within full scale', () => {
    const d = new Downsampler(8_000, 48_000);
    const out = d.push(Float32Array.from([2, -2, 0.25, -1]));
    expect(Array.from(out)).toEqual([32_767, -32_767, Math.round(0.25 * 32_767), -32_767]);
  });

  it('means the run of samples, not just its last', () => {
    const d = new Downsampler(16_000, 8_000);
    expect(Array.from(d.push(Float32Array.from([1, 0, -1, 0])))).toEqual([Math.round(0.5 * 32_767), Math.round(-0.5 * 32_767)]);
  });
});

it('writes 16-bit little-endian samples', () => {
  expect(Array.from(new Uint8Array(littleEndianPcm(Int16Array.from([1, -2, 0x1234]))))).toEqual([1, 0, 0xfe, 0xff, 0x34, 0x12]);
});

it.each([
  [0, 0],
  [0.1, 0.4],
  [0.5, 1],
])('a block at %f has level %f', (value, level) => {
  expect(blockLevel(block(128, value))).toBeCloseTo(level, 5);
});
