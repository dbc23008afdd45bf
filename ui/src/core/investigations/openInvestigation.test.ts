// The open investigation as the address names it and as going back clears it.
import { describe, expect, it } from 'vitest';
import { followAddress, investigationHash, investigationIdFromHash, onInvestigations } from './openInvestigation';

describe('the investigations address', () => {
  it.each([
    ['#/investigations', true, null],
    ['#investigations', true, null],
    ['#/investigations?x=1', true, null],
    ['#/investigations/c-1', true, 'c-1'],
    ['#investigations/c%201/player', true, 'c 1'],
    ['#/investigations/c%E0%A4%A', true, null],
    ['#/investigations/', true, null],
    ['#/investigationsx/c-1', false, null],
    ['#/live', false, null],
  ])('%s', (hash, section, id) => {
    expect(onInvestigations(hash)).toBe(section);
    expect(investigationIdFromHash(hash)).toBe(id);
  });

  it('encodes an identifier back into the address', () => {
    expect(investigationHash('a/b c')).toBe('#/investigations/a%2Fb%20c');
    expect(investigationIdFromHash(investigationHash('a/b c'))).toBe('a/b c');
    expect(investigationHash(null)).toBe('#/investigations');
  });

  it.each([
    ['another one named', '#/investigations/a', '#/investigations/b', 'a', 'b'],
    ['back to the list', '#/investigations/a', '#/investigations', 'a', null],
    ['to another section', '#/investigations/a', '#/live', 'a', 'a'],
    ['back from elsewhere', '#/live', '#/investigations', 'a', 'a'],
  ])('%s', (_, before, after, current, next) => expect(followAddress(before, after, current)).toBe(next));
});
