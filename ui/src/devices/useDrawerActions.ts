// The drawer's changes to one camera, one at a time: a change asked for
// while another runs is ignored. Each failure is kept to show.
import { useRef, useState } from 'preact/hooks';

export type DrawerAction = 'rename' | 'probe' | 'channel';

export interface DrawerActions {
  running: DrawerAction | null;
  error: unknown;
  /** Runs `work` unless another action runs; true when it succeeded. */
  run: (action: DrawerAction, work: () => Promise<unknown>) => Promise<boolean>;
}

export function useDrawerActions(): DrawerActions {
  const busy = useRef(false);
  const [running, setRunning] = useState<DrawerAction | null>(null);
  const [error, setError] = useState<unknown>(null);
  const run = async (action: DrawerAction, work: () => Promise<unknown>) => {
    if (busy.current) return false;
    busy.current = true;
    setRunning(action);
    setError(null);
    try {
      await work();
      return true;
    } catch (failure) {
      setError(failure);
      return false;
    } finally {
      busy.current = false;
      setRunning(null);
    }
  };
  return { running, error, run };
}
