import { afterEach, describe, expect, it, vi } from 'vitest';
import { coverStoreOf, refreshPrivacyCovers, COVERS_MS, FIRST_COVERS_RETRY_MS } from './store';

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

const entry = (camera_id: string, extra = {}) => ({ camera_id, polygons: [[[0, 0], [1, 0], [1, 1]]], on_camera: false, ...extra });

describe('the privacy cover store', () => {
  afterEach(() => vi.useRealTimers());

  it('notifies only when the answer changed, and drops an answer a newer request overtook', async () => {
    const answers = [deferred<unknown>(), deferred<unknown>(), deferred<unknown>()];
    let asked = 0;
    const source = { privacyCovers: () => answers[asked++].promise };
    const store = coverStoreOf(source);
    const seen: string[][] = [];
    const stop = store.subscribe((map) => seen.push([...map.keys()]));
    expect(asked).toBe(1);

    store.request();
    answers[1].resolve([entry('new')]);
    answers[0].resolve([entry('old')]);
    await Promise.resolve();
    await Promise.resolve();
    expect(seen).toEqual([['new']]);

    store.request();
    answers[2].resolve([entry('new')]);
    await Promise.resolve();
    await Promise.resolve();
    expect(seen).toEqual([['new']]);
    expect(store.map.get('new')?.privacy_revision).toBe(0);
    stop();
  });

  it('knows no masks until the first answer, asks again soon after a failed first request, and reports an empty answer', async () => {
    vi.useFakeTimers();
    const source = { privacyCovers: vi.fn(() => Promise.reject<unknown>(new Error('busy'))) };
    const store = coverStoreOf(source);
    const seen: number[] = [];
    const stop = store.subscribe((map) => seen.push(map.size));
    await vi.advanceTimersByTimeAsync(FIRST_COVERS_RETRY_MS - 1);
    expect(source.privacyCovers).toHaveBeenCalledTimes(1);
    expect(store.known).toBe(false);

    source.privacyCovers.mockImplementation(() => Promise.resolve([]));
    await vi.advanceTimersByTimeAsync(1);
    expect(source.privacyCovers).toHaveBeenCalledTimes(2);
    expect(store.known).toBe(true);
    expect(seen).toEqual([0]);
    stop();
  });

  it('asks once a minute while someone listens, reuses a fresh answer, and asks again after a refresh', () => {
    vi.useFakeTimers();
    const source = { privacyCovers: vi.fn(() => Promise.resolve([])) };
    const store = coverStoreOf(source);
    const stop = store.subscribe(() => {});
    vi.advanceTimersByTime(COVERS_MS);
    expect(source.privacyCovers).toHaveBeenCalledTimes(2);
    stop();
    vi.advanceTimersByTime(COVERS_MS * 3);
    expect(source.privacyCovers).toHaveBeenCalledTimes(2);

    const again = store.subscribe(() => {}, store.askedAt + 1_000);
    expect(source.privacyCovers).toHaveBeenCalledTimes(2);
    refreshPrivacyCovers();
    expect(source.privacyCovers).toHaveBeenCalledTimes(3);
    again();
  });
});
