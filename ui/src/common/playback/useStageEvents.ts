// The events the stage's timeline shows: a window of buckets around the
// playhead, asked again when the cameras, the window or the console's newest
// event change, each replaced by the console's newer copy.
import { useEffect, useMemo, useState } from 'preact/hooks';
import { useConsoleAccess, useConsoleEvents } from '../../core/state';
import type { ConsoleEvent } from '../../core/wasm';
import { eventWindow, TIMELINE_EVENT_LIMIT, withNewer } from './stageRules';

export function useStageEvents(ids: readonly string[], positionMs: number, spanMs: number, reloadSeq: number): ConsoleEvent[] {
  const { backend } = useConsoleAccess();
  const { events: recent } = useConsoleEvents();
  const [loaded, setLoaded] = useState<ConsoleEvent[]>([]);
  const { bucket, centre, beforeMs, afterMs } = eventWindow(positionMs, spanMs);
  const cameras = ids.join(',');
  const newest = recent[0]?.id ?? null;
  useEffect(() => {
    if (!cameras) return setLoaded([]);
    let gone = false;
    backend.events(cameras, TIMELINE_EVENT_LIMIT, beforeMs, afterMs).then(
      (list) => !gone && setLoaded(list),
      () => {
        // The timeline keeps the events it has; the next change asks again.
      },
    );
    return () => {
      gone = true;
    };
  }, [backend, cameras, centre, bucket, newest, reloadSeq]);
  return useMemo(() => withNewer(loaded, recent), [loaded, recent]);
}
