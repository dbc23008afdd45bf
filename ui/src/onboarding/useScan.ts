// Looking for ONVIF devices on the recorder's network. Only the newest
// scan's answer counts.
import { useCallback, useRef, useState } from 'preact/hooks';
import type { DiscoveredDevice } from '../core/api';
import { newDevices } from '../core/cameraDevices';

export interface ScanState {
  devices: DiscoveredDevice[];
  scanning: boolean;
  /** A scan was started at least once. */
  started: boolean;
  error: unknown;
}

export function useScan(probe: () => Promise<DiscoveredDevice[]>) {
  const [state, setState] = useState<ScanState>({ devices: [], scanning: false, started: false, error: null });
  const sequence = useRef(0);
  const latest = useRef(probe);
  latest.current = probe;

  const scan = useCallback(() => {
    const n = ++sequence.current;
    setState((s) => ({ ...s, scanning: true, started: true, error: null }));
    latest.current().then(
      (found) => n === sequence.current && setState({ devices: newDevices(found), scanning: false, started: true, error: null }),
      (error: unknown) => n === sequence.current && setState((s) => ({ ...s, devices: [], scanning: false, error })),
    );
  }, []);

  const remove = useCallback((device: DiscoveredDevice) => {
    setState((s) => ({ ...s, devices: s.devices.filter((d) => d !== device) }));
  }, []);

  return { ...state, scan, remove };
}
