// Events and bookmarks. The event list itself is read through the request
// layer's typed `events` call; these are what a person does with events.
import { id, record, str } from './decode';
import { iso, p, type Requests } from './request';

export interface EventType {
  id: string;
  display_name: string;
}

const eventType = record<EventType>({ id, display_name: str });

export function eventsApi({ post, list }: Requests) {
  return {
    acknowledge: (event: string) => post(p`/v1/events/${event}/acknowledge`),
    acknowledgeAll: () => post('/v1/events/acknowledge-all', {}),
    createBookmark: (camera: string, note: string, atMs: number) =>
      post(p`/v1/cameras/${camera}/bookmarks`, { note, time: iso(atMs) }),
    eventTypes: () => list('/v1/event-types', eventType, 'event types'),
  };
}
