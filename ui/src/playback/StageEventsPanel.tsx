// The events of the shown cameras beside the stage: a click plays from the
// event, and the one at the playhead is marked.
import { EventIcon } from '../common';
import { eventShortTitle, eventTitle, playFrom } from '../core/eventTexts';
import { useConsoleCameras } from '../core/state';
import { EmptyState, Spinner, whenLabel } from '../kit';
import type { EventFeed } from '../common/useEventFeed';
import { LoadMoreSentinel } from '../common/LoadMoreSentinel';

// An event counts as the one on screen this close to the playhead.
const CURRENT_WITHIN_MS = 6_000;

export interface StageEventsPanelProps {
  feed: EventFeed;
  positionMs: number;
  nowMs: number;
  several: boolean;
  phone?: boolean;
  onSeek: (ms: number) => void;
}

export function StageEventsPanel({ feed, positionMs, nowMs, several, phone, onSeek }: StageEventsPanelProps) {
  const { camera } = useConsoleCameras();
  const { events, loading, more } = feed;
  return (
    <section class={phone ? 'pb-events phone' : 'pb-events'} aria-label="Events">
      <header class="pb-events-head">
        <h3>Events</h3>
        {!phone && <span class="muted">{`${events.length}${more ? '+' : ''}`}</span>}
      </header>
      {loading && events.length === 0 ? (
        <Spinner />
      ) : events.length === 0 && !more ? (
        <EmptyState title="No events" compact>
          {several ? 'Nothing has been detected on these cameras.' : 'Nothing has been detected on this camera.'}
        </EmptyState>
      ) : (
        <ul class="event-rows">
          {events.map((event) => {
            const from = playFrom(event);
            const current = Math.abs(from - positionMs) <= CURRENT_WITHIN_MS;
            return (
              <li key={event.id}>
                <button type="button" class={current ? 'event-row current' : 'event-row'} aria-current={current || undefined} title={eventTitle(event)} onClick={() => onSeek(from)}>
                  <EventIcon event={event} />
                  <span class="event-row-text">
                    <span>{eventShortTitle(event)}</span>
                    <span class="muted">
                      {whenLabel(event.occurred_at_ms, nowMs)}
                      {several && ` · ${camera(event.camera_id)?.name ?? 'Camera removed'}`}
                    </span>
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
      <LoadMoreSentinel feed={feed} />
    </section>
  );
}
