// Looking for ONVIF devices on the recorder's network. Only the newest
// scan's answer counts.
import { useCallback, useRef, useState } from 'preact/hooks';
import { useLatestToken } from '../core/latest';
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
  const scans = useLatestToken();
  const latest = useRef(probe);
  latest.current = probe;

  const scan = useCallback(() => {
    const current = scans.take();
    setState((s) => ({ ...s, scanning: true, started: true, error: null }));
    latest.current().then(
      (found) => current() && setState({ devices: newDevices(found), scanning: false, started: true, error: null }),
      (error: unknown) => current() && setState((s) => ({ ...s, devices: [], scanning: false, error })),
    );
  }, []);

  const remove = useCallback((device: DiscoveredDevice) => {
    setState((s) => ({ ...s, devices: s.devices.filter((d) => d !== device) }));
  }, []);

  return { ...state, scan, remove };
}
