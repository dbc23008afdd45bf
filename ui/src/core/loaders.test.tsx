import { act, cleanup, render } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useLoader, useNow, useSnapshotFrom, type FetchStill, type LoaderState, type SnapshotOptions } from './loaders';

// A load whose answers the test hands out in any order.
function deferredLoads<T>() {
  const pending: { resolve: (v: T) => void; reject: (e: unknown) => void }[] = [];
  const load = vi.fn(() => new Promise<T>((resolve, reject) => pending.push({ resolve, reject })));
  return { load, pending };
}

let seen: LoaderState<string>;
function Probe({ load, id, pollMs }: { load: () => Promise<string>; id: string; pollMs?: number }) {
  seen = useLoader(load, [id], pollMs);
  return null;
}

const settle = () => act(async () => {});

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('useLoader', () => {
  it('shows only the latest answer when an older one arrives late', async () => {
    const { load, pending } = deferredLoads<string>();
    const { rerender } = render(<Probe load={load} id="a" />);
    expect(seen.loading).toBe(true);
    rerender(<Probe load={load} id="b" />);
    pending[1].resolve('answer for b');
    await settle();
    pending[0].resolve('answer for a');
    await settle();
    expect(seen).toMatchObject({ data: 'answer for b', error: null, loading: false });
  });

  it('keeps the data it had when a later run fails, and polls without showing loading', async () => {
    const { load, pending } = deferredLoads<string>();
    render(<Probe load={load} id="a" pollMs={5000} />);
    pending[0].resolve('first');
    await settle();
    await act(async () => void vi.advanceTimersByTime(5000));
    expect(load).toHaveBeenCalledTimes(2);
    expect(seen.loading).toBe(false);
    pending[1].reject({ kind: 'network' });
    await settle();
    expect(seen).toMatchObject({ data: 'first', error: { kind: 'network' }, loading: false });
    await act(async () => void seen.reload());
    pending[2].resolve('second');
    await settle();
    expect(seen).toMatchObject({ data: 'second', error: null });
  });

  it('stops polling and drops answers in flight once gone', async () => {
    const { load, pending } = deferredLoads<string>();
    const { unmount } = render(<Probe load={load} id="a" pollMs={1000} />);
    unmount();
    pending[0].resolve('late');
    await settle();
    await act(async () => void vi.advanceTimersByTime(10_000));
    expect(load).toHaveBeenCalledTimes(1);
    expect(seen.data).toBeUndefined();
  });
});

it('useNow ticks every period', async () => {
  vi.setSystemTime(1_000_000);
  let now = 0;
  function Clock() {
    now = useNow(30_000);
    return null;
  }
  render(<Clock />);
  expect(now).toBe(1_000_000);
  await act(async () => void vi.advanceTimersByTime(30_000));
  expect(now).toBe(1_030_000);
});

describe('useSnapshotFrom', () => {
  it('asks less often while a camera fails, at most every 8 periods, and back to normal after a success', async () => {
    let made = 0;
    const revoked: string[] = [];
    vi.stubGlobal('URL', { createObjectURL: () => `blob:still-${++made}`, revokeObjectURL: (u: string) => revoked.push(u) });
    const answers: boolean[] = [true, false, false, false, false, false, true, true];
    const fetchStill = vi.fn<FetchStill>(async () => {
      if (answers.shift()) return new Blob(['jpeg']);
      throw { kind: 'network' };
    });
    let url: string | null = null;
    function Thumb(props: SnapshotOptions & { id: string | null }) {
      url = useSnapshotFrom(fetchStill, props.id, props);
      return null;
    }
    const { rerender } = render(<Thumb id="cam1" everyMs={30_000} width={320} />);
    await settle();
    expect(fetchStill).toHaveBeenLastCalledWith('cam1', undefined, 320);
    expect(url).toBe('blob:still-1');

    // Waits after each answer: ok, then five failures, then ok.
    const waits = [30_000, 60_000, 120_000, 240_000, 240_000, 240_000, 30_000];
    for (const wait of waits) {
      const calls = fetchStill.mock.calls.length;
      await act(async () => void vi.advanceTimersByTime(wait - 1));
      expect(fetchStill).toHaveBeenCalledTimes(calls);
      await act(async () => void vi.advanceTimersByTime(1));
      expect(fetchStill).toHaveBeenCalledTimes(calls + 1);
    }
    // The failures kept the old picture; the new one replaced and released it.
    expect(url).toBe('blob:still-3');
    expect(revoked).toEqual(['blob:still-1', 'blob:still-2']);

    rerender(<Thumb id={null} everyMs={30_000} />);
    await settle();
    expect(url).toBeNull();
    expect(revoked).toEqual(['blob:still-1', 'blob:still-2', 'blob:still-3']);
    await act(async () => void vi.advanceTimersByTime(600_000));
    expect(fetchStill).toHaveBeenCalledTimes(8);
  });
});
