import { act, renderHook } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import type { ConsoleApi, DiscoveredDevice } from '../core/api';
import { useNetworkScan } from './useNetworkScan';

const device: DiscoveredDevice = { endpoint_reference: 'urn:a', xaddr: 'http://192.0.2.5/onvif' };

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

const flush = () => act(async () => void (await new Promise((r) => setTimeout(r, 0))));

describe('the network scan', () => {
  it('ignores the late answer of a scan whose card was dismissed', async () => {
    const probe = deferred<DiscoveredDevice[]>();
    const api = { discoveryProbe: () => probe.promise } as unknown as ConsoleApi;
    const { result } = renderHook(() => useNetworkScan(api));
    act(() => result.current.start());
    expect(result.current.scan).toEqual({ busy: true, found: null, error: null });
    act(() => result.current.dismiss());
    probe.resolve([device]);
    await flush();
    expect(result.current.scan).toBeNull();
  });

  it('falls back to the last scan, and shows the second failure only when both fail', async () => {
    const cachedFails = { discoveryProbe: async () => Promise.reject(new Error('probe')), discoveryCached: async () => Promise.reject(new Error('cache')) };
    const cachedAnswers = { discoveryProbe: async () => Promise.reject(new Error('probe')), discoveryCached: async () => [device] };
    for (const [api, found, error] of [
      [cachedAnswers, [device], null],
      [cachedFails, [], 'cache'],
    ] as const) {
      const { result } = renderHook(() => useNetworkScan(api as unknown as ConsoleApi));
      act(() => result.current.start());
      await flush();
      expect(result.current.scan?.found).toEqual(found);
      expect(result.current.scan?.busy).toBe(false);
      expect((result.current.scan?.error as Error | null)?.message ?? null).toBe(error);
    }
  });

  it('keeps the devices of the last scan visible while scanning again', async () => {
    const api = { discoveryProbe: async () => [device] } as unknown as ConsoleApi;
    const { result } = renderHook(() => useNetworkScan(api));
    act(() => result.current.start());
    await flush();
    act(() => result.current.start());
    expect(result.current.scan).toEqual({ busy: true, found: [device], error: null });
  });
});
