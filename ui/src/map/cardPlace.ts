// Where the camera card stands: centred over its pin but kept inside the box,
// above the pin unless the pin is too near the top for the card to fit.

export const CARD_WIDTH = 232;
/** The card keeps this far from the box's sides. */
const EDGE = 8;
/** Below this distance from the top the card opens under the pin. */
const ROOM_ABOVE = 236;

export function cardPlace(at: { x: number; y: number }, boxWidth: number): { left: number; above: boolean } {
  const above = at.y >= ROOM_ABOVE;
  if (boxWidth <= CARD_WIDTH + 2 * EDGE) return { left: (boxWidth - CARD_WIDTH) / 2, above };
  const left = Math.min(boxWidth - CARD_WIDTH - EDGE, Math.max(EDGE, at.x - CARD_WIDTH / 2));
  return { left, above };
}
