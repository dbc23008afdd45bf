// The screen's network scan: the recorder probes for ONVIF cameras; when
// the probe fails its last scan's devices stand in. A sequence number lets
// only the newest scan land, so a dismissed card stays dismissed.
import { useCallback, useRef, useState } from 'preact/hooks';
import type { ConsoleApi, DiscoveredDevice } from '../core/api';

export interface NetworkScan {
  busy: boolean;
  /** The devices found, or null before the first answer. */
  found: DiscoveredDevice[] | null;
  error: unknown;
}

export interface NetworkScanner {
  scan: NetworkScan | null;
  start: () => void;
  dismiss: () => void;
  /** Takes a device that became a camera out of the list. */
  forget: (endpointReference: string) => void;
}

async function probeOrCached(api: ConsoleApi): Promise<{ found: DiscoveredDevice[]; error: unknown }> {
  try {
    return { found: await api.discoveryProbe(), error: null };
  } catch {
    try {
      return { found: await api.discoveryCached(), error: null };
    } catch (error) {
      return { found: [], error };
    }
  }
}

export function useNetworkScan(api: ConsoleApi): NetworkScanner {
  const sequence = useRef(0);
  const [scan, setScan] = useState<NetworkScan | null>(null);

  const start = useCallback(() => {
    const mine = ++sequence.current;
    setScan((s) => ({ busy: true, found: s?.found ?? null, error: null }));
    void probeOrCached(api).then(({ found, error }) => {
      if (sequence.current === mine) setScan({ busy: false, found, error });
    });
  }, [api]);

  const dismiss = useCallback(() => {
    sequence.current++;
    setScan(null);
  }, []);

  const forget = useCallback((ref: string) => {
    setScan((s) => (s?.found ? { ...s, found: s.found.filter((d) => d.endpoint_reference !== ref) } : s));
  }, []);

  return { scan, start, dismiss, forget };
}
