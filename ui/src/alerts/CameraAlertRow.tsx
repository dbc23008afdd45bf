// One camera alert: what was seen, where and when, and its buttons. On phones
// the whole row is the button that opens it.
import { eventTitle } from '../core/eventTexts';
import { EventIcon } from '../common/EventViews';
import { UnreadDot } from '../common/UnreadDot';
import { useConsole } from '../core/state';
import type { ConsoleEvent } from '../core/wasm';
import { Button, useErrorToast, whenLabel } from '../kit';
import { classes } from '../kit/classes';
import { useOpenAlert } from './useOpenAlert';
import '../common/alerts/alertRows.css';

export interface CameraAlertRowProps {
  event: ConsoleEvent;
  now: number;
  phone: boolean;
}

export function CameraAlertRow({ event, now, phone }: CameraAlertRowProps) {
  const { camera, acknowledge } = useConsole();
  const open = useOpenAlert();
  const errorToast = useErrorToast();
  const cam = camera(event.camera_id);
  const unread = !event.acknowledged;
  const body = (
    <>
      <span class={classes('alert-icon', !unread && !event.critical && 'muted')}>
        <EventIcon event={event} />
      </span>
      {unread && <UnreadDot />}
      <span class="alert-text">
        <span class={classes('alert-title', unread && 'unread')}>{eventTitle(event)}</span>
        <span class="alert-line">
          {cam ? cam.name : 'Removed camera'} · {whenLabel(event.occurred_at_ms, now)}
        </span>
      </span>
    </>
  );
  if (phone) {
    return (
      <li>
        <button type="button" class="alert-row whole" disabled={!cam} onClick={() => open(event)}>
          {body}
        </button>
      </li>
    );
  }
  return (
    <li class="alert-row">
      {body}
      <span class="alert-actions">
        {unread && (
          <Button small variant="ghost" onClick={() => acknowledge(event.id).catch(errorToast)}>
            Mark read
          </Button>
        )}
        <Button small disabled={!cam} onClick={() => open(event)}>
          Open in playback
        </Button>
      </span>
    </li>
  );
}
