// One event in full: its best picture, what it was, who or what was
// recognised, the visitor conversation, what was said, how the recorder
// knows, and the facts; with the event's actions.
import type { ComponentChildren } from 'preact';
import { Download, FolderPlus, Play } from 'lucide-preact';
import { checkedAddress } from '../core/address';
import { eventTitle, faceText, playFrom, sizedSnapshotUrl, vehicleText } from '../core/eventTexts';
import { ConversationView, EventTrail } from '../common/EventViews';
import { useConsole } from '../core/state';
import type { ConsoleEvent } from '../core/wasm';
import { agoLabel, Button, KeyValueList, SidePanel, useErrorToast } from '../kit';
import { EventPicture } from './EventCard';
import { eventFacts, hasUsablePicture, keepKindOf, type KeepTarget } from './eventDetails';

/** The panel's picture is asked at this width. */
export const PANEL_PICTURE_WIDTH = 1280;

export interface EventDetailsPanelProps {
  phone: boolean;
  event: ConsoleEvent;
  now: number;
  onClose: () => void;
  /** Opens the export dialog for the event's clip. */
  onExport: (event: ConsoleEvent) => void;
  /** Opens the add-to-investigation dialog for the event. */
  onAdd: (event: ConsoleEvent) => void;
  /** Opens the keep-picture dialog; only for users who may change Memory. */
  onUse?: (target: KeepTarget) => void;
}

function Part({ title, children }: { title: string; children: ComponentChildren }) {
  return (
    <section class="event-part">
      <h3 class="search-heading">{title}</h3>
      {children}
    </section>
  );
}

export function EventDetailsPanel({ phone, event, now, onClose, onExport, onAdd, onUse }: EventDetailsPanelProps) {
  const { camera, openPlayback, acknowledge, can } = useConsole();
  const errorToast = useErrorToast();
  const cam = camera(event.camera_id);
  const keepKind = onUse ? keepKindOf(event) : null;
  const canUse = !!onUse && hasUsablePicture(event);
  const faces = event.recognised?.faces ?? [];
  const vehicle = event.recognised?.vehicle ?? null;
  const picture = sizedSnapshotUrl(event.best_snapshot_url || event.snapshot_url || event.thumbnail_url, PANEL_PICTURE_WIDTH);
  const audio = checkedAddress(event.audio_url);

  const body = (
    <div class="event-details">
      <EventPicture src={picture} event={event} class="large" />
      <h2 class="event-details-title">{eventTitle(event)}</h2>
      <p class="event-details-line">
        {cam ? cam.name : 'Removed camera'} · {agoLabel(event.occurred_at_ms, now)}
      </p>
      {event.assistant?.summary && <p class="event-details-summary">{event.assistant.summary}</p>}
      <div class="event-details-actions">
        <Button variant="primary" icon={Play} disabled={!cam} onClick={() => openPlayback(event.camera_id, playFrom(event))}>
          Open in playback
        </Button>
        <Button icon={Download} disabled={!cam} onClick={() => onExport(event)}>
          Export clip
        </Button>
        {can('case.write') && (
          <Button icon={FolderPlus} onClick={() => onAdd(event)}>
            Add to investigation
          </Button>
        )}
        {keepKind && onUse && <Button onClick={() => onUse({ event, kind: keepKind })}>Keep picture in Memory</Button>}
        {!event.acknowledged && <Button onClick={() => acknowledge(event.id).catch(errorToast)}>Mark read</Button>}
      </div>
      {(faces.length > 0 || vehicle) && (
        <Part title="Recognised">
          <ul class="recognised">
            {faces.map((face, i) => (
              <li key={i}>
                <span>{faceText(face)}</span>
                {canUse && onUse && (
                  <Button small onClick={() => onUse({ event, kind: 'person', face: i })}>
                    Use this face
                  </Button>
                )}
              </li>
            ))}
            {vehicle && (
              <li>
                <span>{vehicleText(vehicle)}</span>
                {canUse && onUse && (
                  <Button small onClick={() => onUse({ event, kind: 'vehicle' })}>
                    Use this picture
                  </Button>
                )}
              </li>
            )}
          </ul>
        </Part>
      )}
      {event.conversation && (
        <Part title="Conversation">
          <ConversationView conversation={event.conversation} />
        </Part>
      )}
      {audio && (
        <Part title="What was said">
          <audio controls preload="none" src={audio} />
        </Part>
      )}
      {event.steps.length > 0 && (
        <Part title="How we know">
          <EventTrail event={event} />
        </Part>
      )}
      <KeyValueList rows={eventFacts(event)} />
    </div>
  );

  // A side panel fills a phone's screen.
  return (
    <SidePanel title="Event" closeLabel={phone ? 'Close' : 'Close (Esc)'} onClose={onClose}>
      {body}
    </SidePanel>
  );
}
