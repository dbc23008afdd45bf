// One event in the search grid: its picture over its category's icon, what
// it was, when and where, and the note the footage search gave it.
import { Component } from 'preact';
import { useState } from 'preact/hooks';
import { checkedAddress } from '../core/address';
import { eventShortTitle, eventTitle, sizedSnapshotUrl } from '../core/eventTexts';
import { CATEGORY_ICONS } from '../common/EventViews';
import type { ConsoleEvent } from '../core/wasm';
import { dayLabel, timeLabel, whenLabel } from '../kit';
import { classes } from '../kit/classes';
import { UnreadDot } from '../common/UnreadDot';

/** Card pictures are asked at this width; a card is never wider. */
export const CARD_PICTURE_WIDTH = 480;

export interface EventCardProps {
  event: ConsoleEvent;
  cameraName: string | null;
  now: number;
  selected: boolean;
  note?: string;
  onSelect: (eventId: string) => void;
}

export function cardPicture(event: ConsoleEvent): string {
  return event.thumbnail_url || sizedSnapshotUrl(event.best_snapshot_url || event.snapshot_url, CARD_PICTURE_WIDTH);
}

/** The event's picture over its category's icon, which shows while the picture is missing or broken. */
export function EventPicture({ src, event, class: extra }: { src: string; event: ConsoleEvent; class?: string }) {
  const [failed, setFailed] = useState<string | null>(null);
  const Glyph = CATEGORY_ICONS[event.category] ?? CATEGORY_ICONS.other;
  const picture = checkedAddress(src);
  return (
    <span class={classes('event-picture', extra)}>
      <Glyph size={22} class="event-picture-icon" aria-hidden="true" />
      {picture && failed !== picture && <img src={picture} alt="" loading="lazy" onError={() => setFailed(picture)} />}
    </span>
  );
}

export function EventCard({ event, cameraName, now, selected, note, onSelect }: EventCardProps) {
  return (
    <button type="button" class={classes('event-card', selected && 'on')} aria-pressed={selected} onClick={() => onSelect(event.id)}>
      <EventPicture src={cardPicture(event)} event={event} />
      <span class="event-card-text">
        <span class="event-card-title" title={eventTitle(event)}>
          {!event.acknowledged && <UnreadDot />}
          {eventShortTitle(event)}
        </span>
        <span class="event-card-line">
          <time title={`${dayLabel(event.occurred_at_ms)}, ${timeLabel(event.occurred_at_ms)}`}>{whenLabel(event.occurred_at_ms, now)}</time>
          {' · '}
          {cameraName ?? 'Removed camera'}
        </span>
        {note && <span class="event-card-note">{note}</span>}
      </span>
    </button>
  );
}

/**
 * A card drawn again only when one of its inputs changed: a feed of thousands
 * of events grows a page at a time, and the cards already shown stay as they are.
 */
export class StableEventCard extends Component<EventCardProps> {
  shouldComponentUpdate(next: EventCardProps): boolean {
    const now = this.props as unknown as Record<string, unknown>;
    const then = next as unknown as Record<string, unknown>;
    const keys = new Set([...Object.keys(now), ...Object.keys(then)]);
    return [...keys].some((key) => now[key] !== then[key]);
  }

  render() {
    return <EventCard {...this.props} />;
  }
}
