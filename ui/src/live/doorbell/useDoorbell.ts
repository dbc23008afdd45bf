// The doorbell conversation of one camera: asked when the view opens and
// whenever the console's event list changes, every second while one is
// active. Answers for a camera the view already left are dropped.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { CameraConversation } from '../../core/api';
import { errorStatus } from '../../core/errors';
import { useLatestToken } from '../../core/latest';
import { useConsoleAccess, useConsoleEvents, type CameraView } from '../../core/state';
import type { EventConversation } from '../../core/wasm';

export const ACTIVE_POLL_MS = 1_000;

export interface Doorbell {
  info: CameraConversation | null;
  /** The conversation to show: the live one, else the last one through its event. */
  shown: EventConversation | null;
  busy: boolean;
  start: () => Promise<void>;
  end: () => Promise<void>;
}

export function useDoorbell(cam: CameraView, onError: (error: unknown) => void): Doorbell {
  const { api } = useConsoleAccess();
  const { events, refreshEvents } = useConsoleEvents();
  const [info, setInfo] = useState<CameraConversation | null>(null);
  const [lastEvent, setLastEvent] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  // Dropped when the camera changes: an answer about the camera shown before is not applied.
  const shownCamera = useLatestToken();
  const wasActive = useRef(false);

  const apply = (answer: CameraConversation) => {
    setInfo(answer);
    if (answer.active && answer.event_id) setLastEvent(answer.event_id);
    if (wasActive.current && !answer.active) refreshEvents();
    wasActive.current = answer.active;
  };

  const ask = () => {
    const current = shownCamera.hold();
    return api.getConversation(cam.id).then(
      (answer) => current() && apply(answer),
      () => {
        // The next event or tick asks again.
      },
    );
  };

  useEffect(() => {
    shownCamera.drop();
    setInfo(null);
    setLastEvent(null);
    wasActive.current = false;
  }, [cam.id]);

  useEffect(() => {
    if (cam.status !== 'offline') ask();
  }, [cam.id, cam.status, events]);

  useEffect(() => {
    if (!info?.active) return;
    const timer = setInterval(ask, ACTIVE_POLL_MS);
    return () => clearInterval(timer);
  }, [info?.active, cam.id]);

  const act = async (call: () => Promise<void>) => {
    setBusy(true);
    try {
      await call();
    } catch (error) {
      onError(error);
    } finally {
      setBusy(false);
    }
  };

  const start = () =>
    act(async () => {
      const current = shownCamera.hold();
      const answer = await api.startConversation(cam.id);
      if (!current()) return;
      apply(answer);
      refreshEvents();
    });

  const end = () =>
    act(async () => {
      try {
        await api.endConversation(cam.id);
      } catch (error) {
        // Already over: nothing to report.
        if (errorStatus(error) !== 404) throw error;
      }
      await ask();
    });

  const shown = info?.active ? info.conversation : (events.find((e) => e.id === lastEvent)?.conversation ?? null);
  return { info, shown, busy, start, end };
}
