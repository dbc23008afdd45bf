import { describe, expect, it } from 'vitest';
import type { RecorderBackend } from '../core/backend';
import type { ConsoleEvent } from '../core/wasm';
import { askEarly, EARLY_PAGE_FRESH_MS, takeEarly, type FeedAsk } from './earlyPage';

function fakeBackend() {
  const asked: unknown[][] = [];
  const answer = Promise.resolve([] as ConsoleEvent[]);
  const backend = { events: (...args: unknown[]) => (asked.push(args), answer) } as unknown as RecorderBackend;
  return { asked, answer, backend };
}

const opening: FeedAsk = { camera: null, limit: 200, beforeMs: null, afterMs: null };

describe('a feed’s early page', () => {
  it('is asked at once and given once, to the same ask', () => {
    const { asked, answer, backend } = fakeBackend();
    askEarly(backend, opening, 'ev-1', 1000);
    expect(asked).toEqual([[null, 200, null, null, { profileId: undefined, plate: undefined }]]);
    // The feed's ask spells "none" its own way.
    expect(takeEarly(backend, { ...opening, profileId: null, plate: '' }, 'ev-1', 1000 + EARLY_PAGE_FRESH_MS)).toBe(answer);
    expect(takeEarly(backend, opening, 'ev-1', 1000)).toBeNull();
  });

  it.each<[string, FeedAsk, string | null, number]>([
    ['one camera', { ...opening, camera: 'cam-front' }, 'ev-1', 0],
    ['another page size, as the playback list asks', { ...opening, limit: 100 }, 'ev-1', 0],
    ['an older page', { ...opening, beforeMs: 5 }, 'ev-1', 0],
    ['a time range', { ...opening, afterMs: 5 }, 'ev-1', 0],
    ['a person', { ...opening, profileId: 'p-ann' }, 'ev-1', 0],
    ['a plate', { ...opening, plate: 'AB123' }, 'ev-1', 0],
    ['a newer event since it was asked', opening, 'ev-2', 0],
    ['an answer grown old', opening, 'ev-1', EARLY_PAGE_FRESH_MS + 1],
  ])('is dropped for %s', (_name, ask, newest, later) => {
    const { backend } = fakeBackend();
    askEarly(backend, opening, 'ev-1', 0);
    expect(takeEarly(backend, ask, newest, later)).toBeNull();
    expect(takeEarly(backend, opening, 'ev-1', 0)).toBeNull();
  });

  it('is only for the backend that asked it', () => {
    askEarly(fakeBackend().backend, opening, null, 0);
    expect(takeEarly(fakeBackend().backend, opening, null, 0)).toBeNull();
  });
});
