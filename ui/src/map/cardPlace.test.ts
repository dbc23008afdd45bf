// @vitest-environment node
// The camera card stays inside the map's box and opens below a pin near the top.
import { expect, it } from 'vitest';
import { cardPlace } from './cardPlace';

it.each([
  ['centred over a pin in the middle', { x: 400, y: 300 }, 800, { left: 284, above: true }],
  ['kept 8 px from the left edge', { x: 20, y: 300 }, 800, { left: 8, above: true }],
  ['kept 8 px from the right edge', { x: 790, y: 300 }, 800, { left: 560, above: true }],
  ['below a pin less than 236 px from the top', { x: 400, y: 235 }, 800, { left: 284, above: false }],
  ['centred in a box of 248 px or narrower', { x: 10, y: 400 }, 248, { left: 8, above: true }],
  ['centred in a box narrower than the card', { x: 10, y: 400 }, 200, { left: -16, above: true }],
])('%s', (_case, at, width, expected) => {
  expect(cardPlace(at, width)).toEqual(expected);
});
