import { afterEach, describe, expect, it } from 'vitest';
import { groupCameras } from '../common/live/cameraSearch';
import { insidePolygon, labelPoint, LABEL_MIN_WIDTH } from '../common/live/covers/geometry';
import type { CoverPoint } from '../common/live/covers/store';
import { readLayout, LAYOUT_KEY } from '../common/live/layoutStore';
import { dropCamera } from '../common/live/reorder';
import { choosesWebRtc, refusedWebRtcPaths, retryDelay, soundlessWebRtcPaths } from '../common/live/retry';
import { tilePath } from '../common/live/LiveTile';
import type { CameraView } from '../core/state';

describe('where a dropped camera lands', () => {
  it.each([
    ['the first onto the third', ['A', 'B', 'C', 'D'], 'A', 2, ['B', 'C', 'A', 'D']],
    ['the last onto the first', ['A', 'B', 'C', 'D'], 'D', 0, ['D', 'A', 'B', 'C']],
    ['a camera onto its own tile', ['A', 'B', 'C'], 'B', 1, ['A', 'B', 'C']],
    ['a shown camera onto the free space', ['A', 'B', 'C'], 'A', 3, ['B', 'C', 'A']],
    ['a new camera onto a tile', ['A', 'B', 'C'], 'X', 1, ['A', 'X', 'B', 'C']],
    ['a new camera onto the free space', ['A', 'B'], 'X', 2, ['A', 'B', 'X']],
    ['onto an empty grid', [], 'X', 0, ['X']],
  ])('%s', (_, ids, id, index, expected) => {
    expect(dropCamera(ids, id as string, index as number)).toEqual(expected);
  });
});

describe('the retry delay', () => {
  it('backs off 5, 10, 20, 40, 60, 60 s, and is always 5 s without back-off', () => {
    expect([0, 1, 2, 3, 4, 5].map((k) => retryDelay(true, k))).toEqual([5_000, 10_000, 20_000, 40_000, 60_000, 60_000]);
    expect([0, 3, 9].map((k) => retryDelay(false, k))).toEqual([5_000, 5_000, 5_000]);
  });
});

describe('the choice of transport', () => {
  afterEach(() => {
    refusedWebRtcPaths.clear();
    soundlessWebRtcPaths.clear();
  });
  const base = { ice: [], path: 'front', muted: true, peerConnections: true };
  it.each([
    ['everything in place', {}, true],
    ['no ICE list', { ice: null }, false],
    ['no path', { path: '' }, false],
    ['no peer connections in the browser', { peerConnections: false }, false],
    ['a refused path', { path: 'refused' }, false],
    ['a soundless path, muted', { path: 'quiet' }, true],
    ['a soundless path, not muted', { path: 'quiet', muted: false }, false],
  ])('%s', (_, change, expected) => {
    refusedWebRtcPaths.add('refused');
    soundlessWebRtcPaths.add('quiet');
    expect(choosesWebRtc({ ...base, ...change })).toBe(expected);
  });
});

describe('the label rule of a cover', () => {
  const square: CoverPoint[] = [[0.1, 0.1], [0.6, 0.1], [0.6, 0.6], [0.1, 0.6]];
  // A U: the bounding box's centre falls in the notch.
  const u: CoverPoint[] = [[0.1, 0.1], [0.3, 0.1], [0.3, 0.6], [0.7, 0.6], [0.7, 0.1], [0.9, 0.1], [0.9, 0.9], [0.1, 0.9]];
  const box = { pictureWidth: 1000, pictureHeight: 1000, boxWidth: 1000, boxHeight: 1000, cover: false };
  it.each([
    ['a large square, centred', square, box, [350, 350]],
    ['a U whose centre is in the notch', u, box, null],
    ['a thin polygon 150 px wide on screen', [[0, 0], [0.15, 0], [0.15, 0.9], [0, 0.9]] as CoverPoint[], box, null],
    ['fewer than 3 points', [[0.1, 0.1], [0.9, 0.9]] as CoverPoint[], box, null],
    ['a picture of unknown size', square, { ...box, pictureWidth: 0 }, null],
    // Fitted into a box half the size, 500 px across becomes 250 px: still wide enough; 300 px becomes 150 px: not.
    ['shrunk to fit, still wide enough', square, { ...box, boxWidth: 500, boxHeight: 500 }, [350, 350]],
    ['shrunk to fit, too narrow', [[0.1, 0.1], [0.4, 0.1], [0.4, 0.6], [0.1, 0.6]] as CoverPoint[], { ...box, boxWidth: 500, boxHeight: 500 }, null],
  ])('%s', (_, polygon, size, expected) => {
    expect(labelPoint(polygon, size)).toEqual(expected);
  });

  it('uses the larger scale when the picture is cropped to fill its box', () => {
    // 1000 × 500 picture in a 400 × 400 box: fitted 0.4, filled 0.8; the polygon is 300 px across in the picture.
    const wide: CoverPoint[] = [[0.1, 0.1], [0.4, 0.1], [0.4, 0.9], [0.1, 0.9]];
    const sizes = { pictureWidth: 1000, pictureHeight: 500, boxWidth: 400, boxHeight: 400 };
    expect(300 * 0.4).toBeLessThan(LABEL_MIN_WIDTH);
    expect(labelPoint(wide, { ...sizes, cover: false })).toBeNull();
    expect(labelPoint(wide, { ...sizes, cover: true })).toEqual([250, 250]);
  });

  it('counts winding both ways round', () => {
    const clockwise = [...square].reverse();
    expect(insidePolygon(square, [0.3, 0.3])).toBe(true);
    expect(insidePolygon(clockwise, [0.3, 0.3])).toBe(true);
    expect(insidePolygon(square, [0.7, 0.3])).toBe(false);
  });
});

describe('the stored layout', () => {
  afterEach(() => localStorage.clear());
  it.each([
    ['never stored', null, null],
    ['a list', '["a","b"]', ['a', 'b']],
    ['a list with other items', '["a",1,null,"b"]', ['a', 'b']],
    ['not a list', '{"a":1}', null],
    ['not JSON', 'a,b', null],
  ])('%s', (_, stored, expected) => {
    if (stored !== null) localStorage.setItem(LAYOUT_KEY, stored);
    expect(readLayout()).toEqual(expected);
  });
});

const cam = (id: string, group: string, model = '', extra: Partial<CameraView> = {}) =>
  ({ id, name: id, host: `${id}.local`, model, group, path: id, hasSub: false, ...extra }) as CameraView;

describe('the camera list', () => {
  const cameras = [cam('Door', 'Outside', 'X-200'), cam('Yard', 'Outside'), cam('Hall', 'Inside', 'X-200'), cam('Attic', 'Attic rules')];
  it.each([
    ['no search: every group, sorted by name', '', [['Attic rules', ['Attic']], ['Inside', ['Hall']], ['Outside', ['Door', 'Yard']]]],
    ['a model shared by two groups', '  x-200 ', [['Inside', ['Hall']], ['Outside', ['Door']]]],
    ['a group name', 'outside', [['Outside', ['Door', 'Yard']]]],
    ['a host', 'yard.local', [['Outside', ['Yard']]]],
    ['no match', 'garage', []],
  ])('%s', (_, search, expected) => {
    expect(groupCameras(cameras, search).map((g) => [g.name, g.cameras.map((c) => c.id)])).toEqual(expected);
  });

  it('gives small tiles the low-resolution stream only when there is one', () => {
    expect(tilePath(cam('a', ''), true)).toBe('a');
    expect(tilePath(cam('a', '', '', { hasSub: true }), true)).toBe('a_sub');
    expect(tilePath(cam('a', '', '', { hasSub: true }), false)).toBe('a');
  });
});
