// One camera's clock and firmware document: loaded when the panel opens,
// read again every 2 s while an update is under way, and replaced by every
// action's answer. When an update ends, the cameras of the device are read
// afresh, since their firmware and capabilities may have changed.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import type { CameraUpkeep, ConsoleApi } from '../core/api';
import { isUpdating } from './upkeepRules';

export const UPKEEP_POLL_MS = 2_000;

export interface Upkeep {
  /** undefined before the first answer; null when the recorder offers no upkeep. */
  doc: CameraUpkeep | null | undefined;
  loadError: unknown;
  reload: () => void;
  take: (doc: CameraUpkeep) => void;
}

export function useUpkeep(api: ConsoleApi, cameraId: string, localUpload: boolean, onUpdateEnded: () => void): Upkeep {
  const [doc, setDoc] = useState<CameraUpkeep | null | undefined>(undefined);
  const [loadError, setLoadError] = useState<unknown>(null);
  const alive = useRef(true);
  useEffect(() => () => void (alive.current = false), []);
  // A read started before an action answered is older than that answer: it is dropped.
  const taken = useRef(0);
  const take = useCallback((next: CameraUpkeep) => {
    taken.current++;
    setDoc(next);
  }, []);

  const reload = useCallback(() => {
    const since = taken.current;
    api.cameraUpkeep(cameraId).then(
      (answer) => {
        if (!alive.current || since !== taken.current) return;
        setDoc(answer);
        setLoadError(null);
      },
      (error) => alive.current && setLoadError(error),
    );
  }, [api, cameraId]);

  useEffect(reload, [reload]);

  const updating = isUpdating(doc);
  const working = updating || localUpload;
  useEffect(() => {
    if (!working) return;
    const timer = setInterval(reload, UPKEEP_POLL_MS);
    return () => clearInterval(timer);
  }, [working, reload]);

  const wasUpdating = useRef(false);
  const ended = useRef(onUpdateEnded);
  ended.current = onUpdateEnded;
  useEffect(() => {
    if (wasUpdating.current && !updating) ended.current();
    wasUpdating.current = updating;
  }, [updating]);

  return { doc, loadError, reload, take };
}
