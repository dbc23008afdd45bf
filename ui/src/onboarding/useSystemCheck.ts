// The system check's two requests, loaded once when the wizard opens and
// again on "Check again".
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { useLatestToken } from '../core/latest';
import type { RecorderHealth, StorageVolume } from '../core/api';
import type { Loaded } from './checks';

const LOADING: Loaded<never> = { loading: true, data: undefined, error: null };

function useOnce<T>(load: () => Promise<T>): [Loaded<T>, () => void] {
  const [state, setState] = useState<Loaded<T>>(LOADING);
  const runs = useLatestToken();
  const latest = useRef(load);
  latest.current = load;
  const run = useCallback(() => {
    const current = runs.take();
    setState(LOADING);
    latest.current().then(
      (data) => current() && setState({ loading: false, data, error: null }),
      (error: unknown) => current() && setState({ loading: false, data: undefined, error }),
    );
  }, []);
  useEffect(run, [run]);
  return [state, run];
}

export interface SystemCheck {
  health: Loaded<RecorderHealth>;
  volumes: Loaded<StorageVolume[]>;
  loading: boolean;
  recheck: () => void;
}

export function useSystemCheck(health: () => Promise<RecorderHealth>, volumes: () => Promise<StorageVolume[]>): SystemCheck {
  const [healthState, reloadHealth] = useOnce(health);
  const [volumesState, reloadVolumes] = useOnce(volumes);
  return {
    health: healthState,
    volumes: volumesState,
    loading: healthState.loading || volumesState.loading,
    recheck: () => {
      reloadHealth();
      reloadVolumes();
    },
  };
}
