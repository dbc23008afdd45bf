import { describe, expect, it } from 'vitest';
import type { TransportView } from '../../core/wasm';
import { inSyncTile, isJump, playbackMode, tileDrifted, tilesMediaState, type TileReport } from './controllerRules';

const P = 1_700_000_000_000;
const view = (over: Partial<TransportView> = {}): TransportView => ({
  position_ms: P,
  playing: true,
  speed: 1,
  live: false,
  in_gap: false,
  buffering: false,
  ...over,
});
const report = (state: TileReport['state'], time: number | null, since = 0): TileReport => ({ state, since, time });

describe('the controller’s rules', () => {
  it.each([
    [null, 'live'],
    [view({ live: true, in_gap: true }), 'live'],
    [view({ in_gap: true }), 'gap'],
    [view(), 'recorded'],
  ] as const)('mode of %j is %s', (v, mode) => {
    expect(playbackMode(v)).toBe(mode);
  });

  it.each([
    // [what, sample, view, now, jump]
    ['no sample yet', null, view(), 1_000, false],
    ['the clock moved as expected at 16×', { pos: P - 16_000, at: 0 }, view({ speed: 16 }), 1_000, false],
    ['3 s more than explained', { pos: P - 3_001, at: 1_000 }, view(), 1_000, true],
    ['a gap skip of a minute', { pos: P - 60_000, at: 800 }, view(), 1_000, true],
    ['going live is never a jump', { pos: P - 60_000, at: 800 }, view({ live: true }), 1_000, false],
  ])('jump: %s', (_, sample, v, now, jump) => {
    expect(isJump(sample, v, now)).toBe(jump);
  });

  it.each([
    // [what, reports, speed, in sync, media state]
    ['a playing tile on the clock feeds it', { a: report('playing', P + 2_900) }, 1, 'a', 'playing'],
    ['too far at 1×', { a: report('playing', P + 3_100) }, 1, null, 'none'],
    ['the same distance is fine at 4×', { a: report('playing', P + 5_900) }, 4, 'a', 'playing'],
    ['the first in order wins', { a: report('playing', P), b: report('playing', P) }, 1, 'a', 'playing'],
    ['a loading tile holds the clock', { a: report('loading', null, 1_000) }, 1, null, 'loading'],
    ['but not after 8 s', { a: report('buffering', null, 0) }, 1, null, 'none'],
    ['a playing tile elsewhere lets the clock run', { a: report('loading', null, 5_000), b: report('playing', P - 60_000) }, 1, null, 'none'],
  ])('tiles: %s', (_, reports, speed, inSync, state) => {
    const map = new Map(Object.entries(reports));
    const v = view({ speed });
    expect(inSyncTile(['a', 'b'], map, v)).toBe(inSync);
    expect(tilesMediaState(['a', 'b'], map, v, 8_000)).toBe(state);
  });

  it.each([
    // [what, last time, last start, view, now, drifted]
    ['never without a time', null, 0, view(), 10_000, false],
    ['close enough', P - 2_400, 0, view(), 10_000, false],
    ['too far', P - 2_600, 0, view(), 10_000, true],
    ['too far but just moved', P - 2_600, 8_000, view(), 10_000, false],
    ['paused', P - 9_000, 0, view({ playing: false }), 10_000, false],
    ['at 8× the tolerance grows', P - 9_000, 0, view({ speed: 8 }), 10_000, false],
  ])('tile drift: %s', (_, lastTime, lastStartAt, v, now, drifted) => {
    expect(tileDrifted({ lastTime, lastStartAt }, v, now)).toBe(drifted);
  });
});
