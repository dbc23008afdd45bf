import { describe, expect, it } from 'vitest';
import type { QueryPart } from './parseQuery';
import { countText, localTimeMs, rangeOf, searchPlan } from './searchPlan';
import { pinTimeZone } from '../core/testEvents';

pinTimeZone('Europe/Berlin');

const van = { id: 'v1', name: 'Delivery Van' };
const open = rangeOf('', '');

describe('the search plan', () => {
  it.each<[string, string, QueryPart[], { chips: string[]; footage: string; kinds: string[]; profileId?: string; plate?: string }]>([
    ['plain words go to the footage search whole', 'ladder', [], { chips: [], footage: 'ladder', kinds: [] }],
    ['a kind keeps the whole text and adds its kinds', 'red car', [], { chips: ['Vehicles'], footage: 'red car', kinds: ['vehicle'] }],
    ['a profile leaves the other words', 'delivery van red car', [], { chips: ['Delivery Van', 'Vehicles'], footage: 'red', kinds: ['vehicle'], profileId: 'v1' }],
    ['a plate leaves the other words', 'ab-12.3 red parcel', [], { chips: ['Plate AB123', 'Objects'], footage: 'red', kinds: ['object', 'package'], plate: 'AB123' }],
    ['a released plate is a word again', 'ab-12.3 red parcel', ['plate'], { chips: ['Objects'], footage: 'ab-12.3 red parcel', kinds: ['object', 'package'] }],
  ])('%s', (_name, query, released, expected) => {
    const plan = searchPlan(query, [van], new Set(released), open);
    expect(plan.chips.map((c) => c.label)).toEqual(expected.chips);
    expect([plan.footageQuery, plan.kinds, plan.showFootage]).toEqual([expected.footage, expected.kinds, true]);
    expect([plan.feed.profileId, plan.feed.plate, plan.feed.page]).toEqual([expected.profileId ?? null, expected.plate ?? null, 200]);
  });

  it('an inverted range is ignored by the feed and hides the footage results', () => {
    const range = rangeOf('2026-03-29T12:00', '2026-03-29T11:00');
    expect(range.inverted).toBe(true);
    const plan = searchPlan('ladder', [], new Set(), range);
    expect([plan.feed.fromMs, plan.feed.toMs, plan.showFootage]).toEqual([null, null, false]);
    expect(countText(3, false, false, true)).toBe('The end is before the start');
  });

  it.each([
    ['2026-03-29T03:30', Date.UTC(2026, 2, 29, 1, 30)],
    ['2026-01-10T08:05', Date.UTC(2026, 0, 10, 7, 5)],
    ['2026-02-30T08:05', null],
    ['', null],
    ['yesterday', null],
  ])('the local time of %j', (value, ms) => expect(localTimeMs(value)).toBe(ms));

  it.each([
    [0, false, true, ''],
    [1, false, false, '1 event'],
    [12, false, false, '12 events'],
    [200, true, false, '200+ events'],
    [1, true, false, '1+ events'],
  ])('%i events, more %s, unshown %s: %j', (n, more, unshown, text) => expect(countText(n, more, unshown, false)).toBe(text));
});
