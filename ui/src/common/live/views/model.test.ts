import { describe, expect, it } from 'vitest';
import type { CameraView } from '../../../core/state';
import { nextIn, readTours, readViews, tourPages, toursWithout, upsert, type CameraTour } from './model';
import { readMessage, readWallHash, smallestFreeMonitor, wallHash, withMonitor } from './monitorProtocol';

describe('views and tours read from the preferences', () => {
  it.each([
    ['not a list', { a: 1 }, []],
    ['entries without id, name or cameras are dropped', [{ id: 'a', name: '' , cameras: [] }, { id: '', name: 'x', cameras: [] }, { id: 'b', name: 'B' }, 'x', null], []],
    ['camera ids that are not texts are dropped', [{ id: 'a', name: 'A', cameras: ['x', 1, '', 'y'] }], [{ id: 'a', name: 'A', cameras: ['x', 'y'] }]],
  ])('views: %s', (_, value, expected) => {
    expect(readViews(value)).toEqual(expected);
  });

  it.each([
    ['dwell 1 is held at 3', { dwell_s: 1 }, { dwell_s: 3 }],
    ['dwell "abc" is 10', { dwell_s: 'abc' }, { dwell_s: 10 }],
    ['dwell 0 is 10', { dwell_s: 0 }, { dwell_s: 10 }],
    ['dwell missing is 10', {}, { dwell_s: 10 }],
    ['dwell 9000 is held at 600', { dwell_s: 9000 }, { dwell_s: 600 }],
    ['mode other than "cameras" is "views"', { mode: 'CAMERAS' }, { mode: 'views' }],
    ['mode "cameras"', { mode: 'cameras' }, { mode: 'cameras' }],
    ['views not a list', { views: 'a,b' }, { views: [] }],
    ['view ids that are not texts', { views: ['a', 2, ''] }, { views: ['a'] }],
  ])('tours: %s', (_, change, expected) => {
    const [tour] = readTours([{ id: 't', name: 'T', ...change }]);
    expect(tour).toMatchObject(expected);
  });
});

describe('saving and deleting', () => {
  it('appends an entry without an id under a new id, and replaces one with an id', () => {
    const first = upsert<{ id: string; name: string }>([], { name: 'A' });
    expect(first.saved.id).toMatch(/^[a-z0-9]{8}$/);
    const second = upsert(first.list, { id: first.saved.id, name: 'B' });
    expect(second.list).toEqual([{ id: first.saved.id, name: 'B' }]);
  });

  it('takes a deleted view out of every tour, and leaves the tours alone when none lists it', () => {
    const tours = readTours([
      { id: 't1', name: 'T1', views: ['a', 'b'] },
      { id: 't2', name: 'T2', views: ['b', 'c'] },
    ]);
    expect(toursWithout(tours, 'b')?.map((t) => t.views)).toEqual([['a'], ['c']]);
    expect(toursWithout(tours, 'z')).toBeNull();
  });
});

describe('tour pages and the clock', () => {
  const camera = (id: string, status: string) => ({ id, name: id.toUpperCase(), status }) as CameraView;
  const cameras = [camera('a', 'online'), camera('b', 'offline'), camera('c', 'degraded')];
  const views = readViews([
    { id: 'v1', name: 'One', cameras: ['a'] },
    { id: 'v2', name: 'Empty', cameras: [] },
    { id: 'v3', name: 'Three', cameras: ['c', 'a'] },
  ]);
  const tour = (change: Partial<CameraTour>): CameraTour => ({ id: 't', name: 'T', dwell_s: 10, mode: 'views', views: [], ...change });

  it.each([
    ['every camera but the offline ones', tour({ mode: 'cameras' }), [['A', ['a']], ['C', ['c']]]],
    ['views in order, missing and empty ones left out', tour({ views: ['v3', 'gone', 'v2', 'v1'] }), [['Three', ['c', 'a']], ['One', ['a']]]],
  ])('%s', (_, t, expected) => {
    expect(tourPages(t, views, cameras).map((p) => [p.title, p.ids])).toEqual(expected);
  });

  it.each([
    [0, 10, 10],
    [4_200, 10, 6],
    [9_999, 10, 1],
    [10_000, 10, 10],
    [-500, 10, 10],
    [2_999, 3, 1],
  ])('%i ms into a tour of %i s steps: next in %i s', (elapsed, dwell, expected) => {
    expect(nextIn(1_000_000, 1_000_000 + elapsed, dwell)).toBe(expected);
  });
});

describe('monitor windows', () => {
  it.each([
    [[], 1],
    [[1, 3], 2],
    [[1, 2, 3], 4],
    [[2], 1],
  ])('open %j: the next is %i', (open, expected) => {
    expect(smallestFreeMonitor(open)).toBe(expected);
  });

  it('keeps the open numbers ascending without repeats', () => {
    expect(withMonitor(withMonitor([3], 1), 3)).toEqual([1, 3]);
  });

  it.each([
    ['who', { t: 'who' }, { t: 'who' }],
    ['hello', { t: 'hello', n: 2, extra: 'x' }, { t: 'hello', n: 2 }],
    ['hello without a number', { t: 'hello', n: '2' }, null],
    ['bye of monitor 0', { t: 'bye', n: 0 }, null],
    ['show of cameras', { t: 'show', n: 1, content: { kind: 'cameras', ids: ['a'], title: 'T' } }, { t: 'show', n: 1, content: { kind: 'cameras', ids: ['a'], title: 'T' } }],
    ['show of a tour', { t: 'show', n: 1, content: { kind: 'tour', tourId: 'x' } }, { t: 'show', n: 1, content: { kind: 'tour', tourId: 'x' } }],
    ['show with ids that are not texts', { t: 'show', n: 1, content: { kind: 'cameras', ids: [{}] } }, null],
    ['show of something else', { t: 'show', n: 1, content: { kind: 'html', html: '<b>' } }, null],
    ['not an object', 'who', null],
    ['an unknown kind', { t: 'eval', n: 1 }, null],
  ])('a channel message: %s', (_, message, expected) => {
    expect(readMessage(message)).toEqual(expected);
  });

  it.each([
    ['#/wall', { n: 1, content: null }],
    ['#/wall?m=abc&c=a', { n: 1, content: { kind: 'cameras', ids: ['a'] } }],
    ['#/wall?m=0', { n: 1, content: null }],
    ['#/wall?m=3&c=a,,b,&t=Front%20%26%20back', { n: 3, content: { kind: 'cameras', ids: ['a', 'b'], title: 'Front & back' } }],
    ['#/wall?m=2&c=,,', { n: 2, content: null }],
    ['#/wall?m=2&tour=x1&c=a', { n: 2, content: { kind: 'tour', tourId: 'x1' } }],
  ])('the address %s', (hash, expected) => {
    expect(readWallHash(hash)).toEqual(expected);
  });

  it('reads back what it wrote', () => {
    const content = { kind: 'cameras' as const, ids: ['a b', 'c&d'], title: '<i>“x”</i>' };
    expect(readWallHash(wallHash(4, content))).toEqual({ n: 4, content });
    expect(readWallHash(wallHash(2, { kind: 'tour', tourId: 't' }))).toEqual({ n: 2, content: { kind: 'tour', tourId: 't' } });
  });
});
