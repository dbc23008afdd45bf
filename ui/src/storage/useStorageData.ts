// The storage screen's data: disks, usage, camera assignments and footage
// moves loaded together every minute, and the moves alone every few seconds
// while one runs.
import { useEffect, useRef, useState } from 'preact/hooks';
import { useLoader } from '../core/loaders';
import type { ConsoleApi } from '../core/api';
import { isMoveActive } from '../common/storage/moves';
import type { StorageAssignments, StorageBreakdown, StorageMove, StorageVolume } from '../core/storage/types';

export const STORAGE_MS = 60_000;
// A running move changes its figures by the second; this is often enough to follow it.
export const MOVE_POLL_MS = 5_000;

export interface StorageData {
  volumes: StorageVolume[];
  breakdown: StorageBreakdown;
  assignments: StorageAssignments | null;
  moves: StorageMove[];
}

export async function loadStorage(api: ConsoleApi): Promise<StorageData> {
  const [volumes, breakdown, assignments, moves] = await Promise.all([
    api.volumes(),
    api.storageBreakdown(),
    // Older recorders offer neither: the disks are shown without actions.
    api.storageAssignments().catch(() => null),
    api.storageMoves().catch(() => []),
  ]);
  return { volumes, breakdown: breakdown ?? {}, assignments: assignments as StorageAssignments | null, moves };
}

export interface StorageLoad {
  data: StorageData | undefined;
  /** The moves to show: the latest poll's while it belongs to the data shown. */
  moves: StorageMove[];
  error: unknown;
  loading: boolean;
  reload: () => void;
}

export function useStorageData(api: ConsoleApi): StorageLoad {
  const load = useLoader(() => loadStorage(api), [api], STORAGE_MS);
  const data = load.data;
  const [polled, setPolled] = useState<{ base: StorageData; moves: StorageMove[] } | null>(null);
  const moves = data ? (polled?.base === data ? polled.moves : data.moves) : [];
  const anyActive = moves.some(isMoveActive);
  const shown = useRef(moves);
  shown.current = moves;
  const reload = useRef(load.reload);
  reload.current = load.reload;

  useEffect(() => {
    if (!data || !anyActive) return;
    let stopped = false;
    const timer = setInterval(async () => {
      let answer: StorageMove[];
      try {
        answer = await api.storageMoves();
      } catch {
        return; // the next round asks again
      }
      if (stopped) return;
      const wasActive = new Set(shown.current.filter(isMoveActive).map((m) => m.id));
      setPolled({ base: data, moves: answer });
      if (answer.some((m) => wasActive.has(m.id) && !isMoveActive(m))) reload.current();
    }, MOVE_POLL_MS);
    return () => {
      stopped = true;
      clearInterval(timer);
    };
  }, [api, data, anyActive]);

  return { data, moves, error: load.error, loading: load.loading, reload: load.reload };
}
