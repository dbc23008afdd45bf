import { describe, expect, it } from 'vitest';
import { BufferRoom } from './bufferRoom';
import type { MediaSnapshot } from '../../core/wasm';

const at = (t: number, buffered: [number, number][]): MediaSnapshot => ({ current_time: t, buffered });

describe('a source buffer that is full', () => {
  it('frees behind the playhead once, then holds the window until half of what is ahead has played', () => {
    const room = new BufferRoom();
    expect(room.refused(at(100, [[40, 400]]))).toBe(90);
    expect(room.holding()).toBe(false);
    // Refused again after freeing: held with 300 s ahead.
    expect(room.refused(at(100, [[90, 400]]))).toBeNull();
    expect(room.holding()).toBe(true);
    expect(room.mayRetry(at(200, [[90, 400]]))).toBe(false);
    expect(room.mayRetry(at(250, [[90, 400]]))).toBe(true);
    expect(room.releaseBehind(at(250, [[90, 400]]))).toBe(240);
    expect(room.holding()).toBe(false);
    // Refused straight after the release: held again without a second free.
    expect(room.refused(at(250, [[240, 400]]))).toBeNull();
    room.appended();
    room.forget();
    expect(room.holding()).toBe(false);
  });

  it.each([
    ['nothing buffered', at(10, [])],
    ['buffered only from just behind the playhead', at(20, [[12, 40]])],
    ['the playhead near the very start', at(5, [[0, 40]])],
  ])('holds at once when nothing lies behind: %s', (_, snapshot) => {
    const room = new BufferRoom();
    expect(room.refused(snapshot)).toBeNull();
    expect(room.holding()).toBe(true);
  });
});
