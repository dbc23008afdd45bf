import { describe, expect, it } from 'vitest';
import { blockHeight, chunks, nearBlocks, shapeOf } from './gridBlocks';

describe('the grid’s blocks', () => {
  it('cuts a list into blocks, the last one short', () => {
    expect(chunks([1, 2, 3, 4, 5], 2)).toEqual([[1, 2], [3, 4], [5]]);
    expect(chunks([], 2)).toEqual([]);
  });

  // Four blocks 1000 px tall with 10 px between them; the visible part is 0..800.
  const blocks = [-1600, -590, 420, 1430].map((top) => ({ top, bottom: top + 1000 }));
  it.each([
    ['no margin: the two in view', 0, [1, 2]],
    ['a margin short of the others', 500, [1, 2]],
    ['a margin reaching one above and one below', 700, [0, 1, 2, 3]],
  ])('holds the blocks within reach, %s', (_name, margin, near) => {
    expect(nearBlocks(blocks, { top: 0, bottom: 800 }, margin)).toEqual(near);
  });

  it('stands a block in for the height its rows take in the shape another block showed', () => {
    // 360 cards in 5 columns are 72 rows; 72 rows 180 px tall with 10 px gaps stand 13,670 px.
    const shape = shapeOf(1200, 5, 360, 72 * 180 + 71 * 10, 10);
    expect(shape.rowPitch).toBe(190);
    expect(blockHeight(360, shape)).toBe(13_670);
    expect(blockHeight(93, shape)).toBe(19 * 190 - 10);
    expect(blockHeight(0, shape)).toBe(0);
  });
});
