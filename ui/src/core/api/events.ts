// Events and bookmarks. The event list itself is read through the request
// layer's typed `events` call; these are what a person does with events.
import { iso, p, type Done, type Requests } from './request';

export interface EventType {
  id: string;
  display_name: string;
}

export function eventsApi({ post, list }: Requests) {
  return {
    acknowledge: (event: string) => post<Done>(p`/v1/events/${event}/acknowledge`),
    acknowledgeAll: () => post<Done>('/v1/events/acknowledge-all', {}),
    createBookmark: (camera: string, note: string, atMs: number) =>
      post<Done>(p`/v1/cameras/${camera}/bookmarks`, { note, time: iso(atMs) }),
    eventTypes: () => list<EventType>('/v1/event-types'),
  };
}
