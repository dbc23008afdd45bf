// One event in the search grid: its picture over its category's icon, what
// it was, when and where, and the note the footage search gave it. The
// details panel shows the same picture, larger.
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

export function cardPicture(event: ConsoleEvent): string {
  return event.thumbnail_url || sizedSnapshotUrl(event.best_snapshot_url || event.snapshot_url, CARD_PICTURE_WIDTH);
}

/** The picture (none when missing or broken) over the category's icon, which shows while there is none. */
function pictureOver(event: ConsoleEvent, picture: string | null, extra?: string, onError?: () => void) {
  const Glyph = CATEGORY_ICONS[event.category] ?? CATEGORY_ICONS.other;
  return (
    <span class={classes('event-picture', extra)}>
      <Glyph size={22} class="event-picture-icon" aria-hidden="true" />
      {picture && <img src={picture} alt="" loading="lazy" onError={onError} />}
    </span>
  );
}

/** The event's picture over its category's icon, which shows while the picture is missing or broken. */
export function EventPicture({ src, event, class: extra }: { src: string; event: ConsoleEvent; class?: string }) {
  const [failed, setFailed] = useState<string | null>(null);
  const picture = checkedAddress(src);
  return pictureOver(event, picture && failed !== picture ? picture : null, extra, () => setFailed(picture ?? null));
}

export interface CardLook {
  cameraName: string | null;
  now: number;
  selected: boolean;
  note?: string;
  /** The picture's address failed to load: the category's icon stays alone. */
  pictureFailed: (address: string) => boolean;
}

/**
 * One card as plain elements, without a component or listeners of its own: a
 * grid holds hundreds, and answers their clicks and failed pictures with one
 * listener each (`data-event-id` names the card's event).
 */
export function eventCard(event: ConsoleEvent, { cameraName, now, selected, note, pictureFailed }: CardLook) {
  const picture = checkedAddress(cardPicture(event));
  return (
    <button key={event.id} type="button" class={classes('event-card', selected && 'on')} aria-pressed={selected} data-event-id={event.id}>
      {pictureOver(event, picture && !pictureFailed(picture) ? picture : null)}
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
