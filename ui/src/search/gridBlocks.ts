// How the event grid is cut into blocks, which blocks are near enough to the
// visible part of the page to hold their cards, and how tall a block without
// its cards stands. Nothing here touches the page.

/**
 * Cards are laid out in blocks of this many, so a page added at the end never
 * lays out the blocks before it again; it divides evenly by every column
 * count up to 6, 8, 9, 10 and 12, so blocks meet without a gap.
 */
export const GRID_BLOCK = 360;

export const chunks = <T>(list: readonly T[], size = GRID_BLOCK): T[][] =>
  Array.from({ length: Math.ceil(list.length / size) }, (_, i) => list.slice(i * size, (i + 1) * size));

export interface Span {
  top: number;
  bottom: number;
}

/** The blocks (by index) that reach within `margin` of the visible span. */
export function nearBlocks(blocks: readonly Span[], visible: Span, margin: number): number[] {
  const near: number[] = [];
  blocks.forEach((b, i) => {
    if (b.bottom >= visible.top - margin && b.top <= visible.bottom + margin) near.push(i);
  });
  return near;
}

/** The shape of a laid-out grid: its columns and the distance from one row's top to the next. */
export interface GridShape {
  width: number;
  columns: number;
  rowPitch: number;
  gap: number;
}

/** The shape read from one block as laid out: `count` cards standing `height` tall. */
export function shapeOf(width: number, columns: number, count: number, height: number, gap: number): GridShape {
  const rows = Math.max(1, Math.ceil(count / Math.max(1, columns)));
  return { width, columns: Math.max(1, columns), rowPitch: (height + gap) / rows, gap };
}

/** How tall a block of `count` cards stands in a grid of this shape. */
export function blockHeight(count: number, shape: GridShape): number {
  const rows = Math.ceil(count / shape.columns);
  return rows === 0 ? 0 : Math.round(rows * shape.rowPitch - shape.gap);
}
