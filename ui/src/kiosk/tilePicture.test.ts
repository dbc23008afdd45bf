import { describe, expect, it } from 'vitest';
import { frameSize, tilePicture, type TilePictureInput } from './tilePicture';

const base: TilePictureInput = { offline: false, state: 'connecting', frame: null, still: null };

describe('what a wall tile shows while its video does not play', () => {
  it.each<[string, Partial<TilePictureInput>, ReturnType<typeof tilePicture>]>([
    ['playing video hides every picture', { state: 'playing', frame: 'f', still: 's' }, { picture: null, note: null, spinner: false }],
    ['its own frame before the still', { state: 'error', frame: 'f', still: 's' }, { picture: 'f', note: 'Reconnecting', spinner: false }],
    ['the still when no frame was kept', { state: 'error', still: 's' }, { picture: 's', note: 'Reconnecting', spinner: false }],
    ['a note alone without any picture', { state: 'error' }, { picture: null, note: 'Reconnecting', spinner: false }],
    ['a spinner while it first connects', {}, { picture: null, note: null, spinner: true }],
    ['the still of an offline camera', { offline: true, still: 's' }, { picture: 's', note: 'Camera offline', spinner: false }],
    // An offline camera has no video, whatever state the tile last heard.
    ['offline wins over an old playing state', { offline: true, state: 'playing', frame: 'f' }, { picture: 'f', note: 'Camera offline', spinner: false }],
  ])('%s', (_, input, shown) => expect(tilePicture({ ...base, ...input })).toEqual(shown));
});

describe('captured frame size', () => {
  it.each([
    [1920, 1080, 960, 540],
    [640, 360, 640, 360],
    [2592, 1944, 960, 720],
    [1000, 333, 960, 320],
  ])('%i × %i is kept at %i × %i', (w, h, width, height) => expect(frameSize(w, h)).toEqual({ width, height }));
});
