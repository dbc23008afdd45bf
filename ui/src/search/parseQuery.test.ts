import { describe, expect, it } from 'vitest';
import { parseQuery, type QueryPart } from './parseQuery';

const van = { id: 'v1', name: 'Delivery Van' };
const ann = { id: 'p1', name: 'Ann' };
const annSmith = { id: 'p2', name: '  Ann Smith ' };
const x = { id: 'p3', name: 'X' };
const profiles = [van, ann, annSmith, x];

describe('parseQuery', () => {
  const cases: [string, string, QueryPart[], { who?: string | null; plate?: string; what?: string; words: string }][] = [
    ['profile words go before the table, no plate after a profile', 'delivery van red car', [], { who: 'v1', what: 'vehicles', words: 'red' }],
    ['white space and case do not matter', '  Person\tat  the FRONT door ', [], { what: 'people', words: 'at the front door' }],
    ['the longest name wins', 'ann smith at the gate', [], { who: 'p2', words: 'at the gate' }],
    ['names match whole words only', 'annabel by the gate', [], { who: null, words: 'annabel by the gate' }],
    ['only the first occurrence of the name is taken', 'ann and ann', [], { who: 'p1', words: 'and ann' }],
    ['a one-letter name never matches', 'x marks the spot', [], { who: null, words: 'x marks the spot' }],
    ['a profile stops plate reading', 'ann ab123', [], { who: 'p1', plate: '', words: 'ab123' }],
    ['dashes and dots are dropped from a plate', 'ab-12.3 cd', [], { plate: 'AB123', words: 'cd' }],
    ['an underscore is another kind of character', 'ab_12', [], { plate: '', words: 'ab_12' }],
    ['one character is too short for a plate', '1', [], { plate: '', words: '1' }],
    ['eleven characters are too long for a plate', 'abcdefghij1', [], { plate: '', words: 'abcdefghij1' }],
    ['a plate needs a digit', 'abc-def', [], { plate: '', words: 'abc-def' }],
    ['a letter outside A-Z is another kind of character', 'ä123', [], { plate: '', words: 'ä123' }],
    ['only the first plate-like word counts', 'ab12 cd34 dog', [], { plate: 'AB12', what: 'animals', words: 'cd34' }],
    ['only the first table word counts', 'dog cat', [], { what: 'animals', words: 'cat' }],
    ['a released plate stays a word', 'ab-12.3 cd', ['plate'], { plate: '', words: 'ab-12.3 cd' }],
    ['a released kind stays a word', 'red car', ['what'], { what: 'all', words: 'red car' }],
    ['a released profile stays words, and a plate may be read then', 'delivery van ab12', ['who'], { who: null, plate: 'AB12', what: 'vehicles', words: 'delivery' }],
    ['empty text', '   ', [], { who: null, plate: '', what: 'all', words: '' }],
  ];

  it.each(cases)('%s', (_name, text, released, expected) => {
    const parsed = parseQuery(text, profiles, new Set(released));
    const got = { who: parsed.who?.id ?? null, plate: parsed.plate, what: parsed.what, words: parsed.words };
    expect(got).toEqual({ who: null, plate: '', what: 'all', ...expected });
  });
});
