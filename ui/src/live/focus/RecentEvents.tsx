// A camera's last few events; a click plays the camera from the event.
import { useEffect, useState } from 'preact/hooks';
import { EventIcon } from '../../common';
import { eventShortTitle, playFrom } from '../../core/eventTexts';
import { useConsoleAccess, useConsoleEvents, useConsoleNavigation } from '../../core/state';
import type { ConsoleEvent } from '../../core/wasm';
import { whenLabel } from '../../kit';

export const RECENT_LIMIT = 8;

export function RecentEvents({ cameraId }: { cameraId: string }) {
  const { backend } = useConsoleAccess();
  const { events: latest } = useConsoleEvents();
  const { openPlayback } = useConsoleNavigation();
  const [events, setEvents] = useState<ConsoleEvent[]>([]);
  const newest = latest[0]?.id ?? null;
  useEffect(() => {
    let gone = false;
    backend.events(cameraId, RECENT_LIMIT).then(
      (list) => !gone && setEvents(list),
      () => {
        // The list keeps what it showed; the next event asks again.
      },
    );
    return () => {
      gone = true;
    };
  }, [backend, cameraId, newest]);
  const now = Date.now();
  return (
    <section class="focus-section" aria-label="Recent events">
      <h3>Recent events</h3>
      {events.length === 0 ? (
        <p class="muted">Nothing has been detected on this camera.</p>
      ) : (
        <ul class="event-rows">
          {events.map((event) => (
            <li key={event.id}>
              <button type="button" class="event-row" title="Open in playback" onClick={() => openPlayback(cameraId, playFrom(event))}>
                <EventIcon event={event} />
                <span class="event-row-text">
                  <span>{eventShortTitle(event)}</span>
                  <span class="muted">{whenLabel(event.occurred_at_ms, now)}</span>
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
