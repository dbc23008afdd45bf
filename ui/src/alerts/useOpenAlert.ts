// Opening a camera alert: it is read once opened, and playback starts a
// little before what it saw.
import { useCallback } from 'preact/hooks';
import { playFrom } from '../core/eventTexts';
import { useConsole } from '../core/state';
import type { ConsoleEvent } from '../core/wasm';

/** Opens an alert in recorded playback; nothing happens for a camera that was removed. */
export function useOpenAlert(): (event: ConsoleEvent) => void {
  const { camera, acknowledge, openPlayback, setAlertsOpen } = useConsole();
  return useCallback(
    (event: ConsoleEvent) => {
      if (!camera(event.camera_id)) return;
      if (!event.acknowledged) {
        acknowledge(event.id).catch(() => {
          // Opening matters more than the mark; the lists are read again anyway.
        });
      }
      setAlertsOpen(false);
      openPlayback(event.camera_id, playFrom(event));
    },
    [camera, acknowledge, openPlayback, setAlertsOpen],
  );
}
