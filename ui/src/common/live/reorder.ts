// Where a camera dropped on the grid lands. Pure.

/** The type under which a dragged camera's id travels. */
export const CAMERA_DRAG_TYPE = 'application/x-torvena-camera';

/**
 * The list after `id` is dropped on the tile at `index` (or on the grid
 * itself with `index` = the number of tiles). A camera moved later lands at
 * that index of the shortened list, so it ends after the tile it was dropped on.
 */
export function dropCamera(ids: readonly string[], id: string, index: number): string[] {
  const from = ids.indexOf(id);
  const rest = ids.filter((x) => x !== id);
  const at = from !== -1 && from < index ? index : Math.min(index, rest.length);
  rest.splice(Math.max(0, at), 0, id);
  return rest;
}
