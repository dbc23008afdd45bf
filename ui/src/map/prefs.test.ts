// @vitest-environment node
// Reading the map's preferences: bad entries are skipped one by one, and
// positions are written the way the maps round and wrap them.
import { describe, expect, it } from 'vitest';
import { newPlanId, planImage, planImageKey, readGeo, readPlans, roomFor, streetPoint, planPoint, wrapLng, PREFS_BUDGET } from './prefs';

describe('the street map preference', () => {
  it.each([
    ['a sound home', { lat: 52.5, lng: 13.4, zoom: 12 }, { lat: 52.5, lng: 13.4, zoom: 12 }],
    ['latitude 95 (the default view is used)', { lat: 95, lng: 0, zoom: 3 }, undefined],
    ['longitude beyond 180', { lat: 0, lng: 181, zoom: 3 }, undefined],
    ['zoom 25 read as 19', { lat: 1, lng: 2, zoom: 25 }, { lat: 1, lng: 2, zoom: 19 }],
    ['zoom -3 read as 0', { lat: 1, lng: 2, zoom: -3 }, { lat: 1, lng: 2, zoom: 0 }],
    ['a zoom that is a text', { lat: 1, lng: 2, zoom: '5' }, undefined],
    ['a missing latitude', { lng: 2, zoom: 5 }, undefined],
    ['not finite', { lat: Infinity, lng: 2, zoom: 5 }, undefined],
  ])('home: %s', (_case, home, expected) => {
    expect(readGeo({ home, places: {} }).home).toEqual(expected);
  });

  it('keeps only positions on the earth and survives any shape', () => {
    const places = { a: [10, 20], b: [91, 0], c: [0, -181], d: ['1', 2], e: [NaN, 1], f: [-90, 180], g: 'x' };
    expect(readGeo({ places }).places).toEqual({ a: [10, 20], f: [-90, 180] });
    for (const junk of [null, 'x', 3, [], { places: 'x' }]) expect(readGeo(junk)).toEqual({ places: {} });
  });
});

describe('the floor plans preference', () => {
  it('drops repeated, reserved and malformed ids and mends names and places', () => {
    const long = 'x'.repeat(70);
    const plans = readPlans([
      { id: 'fp_1', name: '  Ground  ', places: { a: [0.5, 0.25], b: [1.2, 0], c: [0, -0.1], d: [1, 1] } },
      { id: 'fp_1', name: 'Second with the same id' },
      { id: 'street', name: 'Reserved' },
      { id: 'has space', name: 'Bad id' },
      { id: 'y'.repeat(41), name: 'Id too long' },
      { id: 7, name: 'Id not a text' },
      'not an object',
      { id: 'fp_2', name: long },
      { id: 'fp_3', name: '   ' },
      { id: 'fp-4' },
    ]);
    expect(plans).toEqual([
      { id: 'fp_1', name: 'Ground', places: { a: [0.5, 0.25], d: [1, 1] } },
      { id: 'fp_2', name: 'x'.repeat(60), places: {} },
      { id: 'fp_3', name: 'Floor plan', places: {} },
      { id: 'fp-4', name: 'Floor plan', places: {} },
    ]);
    expect(readPlans({ id: 'fp_1' })).toEqual([]);
  });

  it('makes ids the reading keeps', () => {
    const id = newPlanId(1_700_000_000_000, () => 0.999);
    expect(id).toBe(`fp_${(1_700_000_000_000).toString(36)}zzzzzz`);
    expect(readPlans([{ id: newPlanId() }])).toHaveLength(1);
  });

  it('takes the stored picture when it is an image, else the one added during this visit', () => {
    const added = new Map([['fp_1', 'data:image/jpeg;base64,ADDED']]);
    expect(planImage({ [planImageKey('fp_1')]: 'data:image/jpeg;base64,KEPT' }, 'fp_1', added)).toBe('data:image/jpeg;base64,KEPT');
    expect(planImage({ [planImageKey('fp_1')]: 'javascript:alert(1)' }, 'fp_1', added)).toBe('data:image/jpeg;base64,ADDED');
    expect(planImage({}, 'fp_2', added)).toBeNull();
  });
});

describe('written positions', () => {
  it.each([
    [[12.3456789, 45.1234564], [12.345679, 45.123456]],
    [[95, 10], [90, 10]],
    [[-91, 10], [-90, 10]],
    [[0, 190], [0, -170]],
    [[0, -190], [0, 170]],
    [[0, 540], [0, 180]],
    [[0, 180], [0, 180]],
    [[0, -180], [0, -180]],
    [[0, 725.5], [0, 5.5]],
  ])('street %j is stored as %j', ([lat, lng], expected) => {
    expect(streetPoint(lat, lng)).toEqual(expected);
  });

  it('wraps a longitude from a world copy and rounds plan fractions to 4 decimals within 0..1', () => {
    expect(wrapLng(-200)).toBe(160);
    expect(planPoint(0.123456, 0.98765)).toEqual([0.1235, 0.9877]);
    expect(planPoint(-0.2, 1.3)).toEqual([0, 1]);
  });
});

describe('room for another picture', () => {
  const picture = 'p'.repeat(700_000);
  it('counts the preferences, the pictures added this visit that they lack, and the new one', () => {
    const filler = 'f'.repeat(PREFS_BUDGET - 700_000 - 20);
    const prefs = { filler };
    const size = JSON.stringify(prefs).length;
    expect(size + picture.length).toBeLessThanOrEqual(PREFS_BUDGET);
    expect(roomFor(prefs, new Map(), picture)).toBe(true);
    // The same picture added earlier this visit but not yet in the preferences in hand counts too.
    expect(roomFor(prefs, new Map([['fp_a', 'a'.repeat(50)]]), picture)).toBe(false);
    // Once the preferences hold it, it is counted only once.
    const held = { filler: filler.slice(0, -60), [planImageKey('fp_a')]: 'a' };
    expect(roomFor(held, new Map([['fp_a', 'a'.repeat(50)]]), picture)).toBe(true);
  });
});
