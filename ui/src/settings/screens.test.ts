import { expect, it } from 'vitest';
import { screenCamerasText } from './ScreensSettings';

const names = new Map([
  ['a', 'Door'],
  ['b', 'Yard'],
  ['c', 'Hall'],
  ['d', 'Gate'],
  ['e', 'Shed'],
]);

it.each([
  [['gone'], 'No cameras'],
  [['a', 'gone', 'b'], 'Door, Yard'],
  [['a', 'b', 'c'], 'Door, Yard, Hall'],
  [['a', 'b', 'c', 'd', 'e'], 'Door, Yard, Hall and 2 more'],
])('%j reads %s', (ids, text) => {
  expect(screenCamerasText(ids, names)).toBe(text);
});
