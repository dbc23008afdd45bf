import { describe, expect, it } from 'vitest';
import { countText, cutText, keepTyped, roomLeft } from './textLimit';

const ACUTE = '\u0301';
const FAMILY = '👨‍👩‍👧'; // three people joined by two zero-width joiners: 5 code points, 8 units
const FLAG = '🇩🇪'; // two regional indicators

describe('counting', () => {
  it.each([
    ['plain letters', 'abc', 3, 3],
    ['a precomposed é', 'é', 1, 1],
    ['e and a combining accent', `e${ACUTE}`, 2, 2],
    ['one emoji', '😀', 1, 2],
    ['200 emoji', '😀'.repeat(200), 200, 400],
    ['a joined family', FAMILY, 5, 8],
    ['a flag', FLAG, 2, 4],
    ['empty', '', 0, 0],
  ])('%s: %j is %i code points, %i units', (_what, text, points, units) => {
    expect(countText(text)).toBe(points);
    expect(countText(text, 'units')).toBe(units);
  });

  it('counts the room left in code points', () => {
    expect(roomLeft('😀'.repeat(10), 400)).toBe(390);
    expect(roomLeft('x'.repeat(410), 400)).toBe(0);
  });
});

describe('cutting', () => {
  it.each([
    ['within the room', 'abc', 5, 'abc'],
    ['letters', 'abcdef', 4, 'abcd'],
    ['emoji, never half of one', '😀😀😀', 2, '😀😀'],
    ['an accent that does not fit leaves its letter out too', `ab${'e'}${ACUTE}`, 3, 'ab'],
    ['a joined family is kept whole or not at all', `a${FAMILY}`, 4, 'a'],
    ['a flag whole', `${FLAG}${FLAG}`, 3, FLAG],
  ])('%s', (_what, text, room, kept) => expect(cutText(text, room)).toBe(kept));

  it('cuts UTF-16 units when asked to, never inside an emoji', () => expect(cutText('😀😀', 3, 'units')).toBe('😀'));
});

describe('what a limited field keeps', () => {
  it.each([
    ['typing within the limit', 'abc', 'abcd', 5, 'abcd'],
    ['a letter typed at the limit is refused', 'abcde', 'abcdef', 5, 'abcde'],
    ['an emoji typed at the limit is refused', '😀'.repeat(5), '😀'.repeat(6), 5, '😀'.repeat(5)],
    ['a paste in the middle keeps both ends and what fits of it', 'ab|cd', 'ab|XYZcd', 7, 'ab|XYcd'],
    ['a paste over a selection', 'abcdef', 'aXYZWf', 5, 'aXYZf'],
    ['deleting from a text stored longer than the limit', 'abcdefg', 'abcdef', 5, 'abcdef'],
    ['typing into a text stored longer than the limit', 'abcdefg', 'abcdefgh', 5, 'abcdefg'],
  ])('%s', (_what, before, typed, limit, kept) => expect(keepTyped(before, typed, { limit })).toBe(kept));

  const code = (text: string) => {
    const digits = text.replace(/\D/g, '');
    return digits.length > 3 ? `${digits.slice(0, 3)} ${digits.slice(3)}` : digits;
  };
  it.each([
    ['a pasted "Code: 123-456" keeps its digits', '', 'Code: 123-456', '123 456'],
    ['a stray letter is refused', '123 45', '123 45a', '123 45'],
    ['a seventh digit is cut', '123 456', '123 4567', '123 456'],
  ])('filters before the limit: %s', (_what, before, typed, kept) => expect(keepTyped(before, typed, { limit: 7, filter: code })).toBe(kept));
});
