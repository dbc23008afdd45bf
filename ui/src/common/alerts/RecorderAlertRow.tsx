// One recorder alert: its area's icon, whether it is still going on, what it
// is about, the cameras it touches, when it was raised and resolved, and
// clearing it for those who may change the recorder's settings.
import type { SystemAlert } from '../../core/api/alerts';
import { useState } from 'preact/hooks';
import { EllipsisVertical, HardDrive, Power, TriangleAlert, VideoOff } from 'lucide-preact';
import { useConsole } from '../../core/state';
import { dateLabel } from '../../core/wasm';
import {
  Badge,
  Button,
  ConfirmDialog,
  DropdownMenu,
  shortTime,
  useErrorToast,
  useToast,
  whenLabel,
  type Icon,
} from '../../kit';
import { classes } from '../../kit/classes';
import { alertArea, alertTone, camerasText } from '../../core/alertRules';
import { UnreadDot } from '../UnreadDot';
import './alertRows.css';

const AREA_ICONS: Record<ReturnType<typeof alertArea>, Icon> = {
  storage: HardDrive,
  recording: VideoOff,
  recorder: Power,
  other: TriangleAlert,
};

const timeMs = (text: string | null | undefined) => {
  const ms = typeof text === 'string' ? Date.parse(text) : NaN;
  return Number.isNaN(ms) ? null : ms;
};

/** "10:02:11 · Resolved 10:40. The disk has room again" */
export function alertTimeLine(alert: SystemAlert, now: number): string {
  const raised = timeMs(alert.raised_at);
  let line = raised == null ? '' : whenLabel(raised, now);
  const resolved = alert.state === 'resolved' ? timeMs(alert.resolved_at) : null;
  if (resolved != null) {
    const when = dateLabel(resolved) === dateLabel(now) ? shortTime(resolved) : whenLabel(resolved, now);
    line += `${line ? ' · ' : ''}Resolved ${when}`;
    if (alert.resolved_summary) line += `. ${alert.resolved_summary}`;
  }
  return line;
}

export function RecorderAlertRow({ alert, now }: { alert: SystemAlert; now: number }) {
  const { camera, can, acknowledgeSystemAlert, refreshSystemAlerts, api } = useConsole();
  const errorToast = useErrorToast();
  const toast = useToast();
  const [confirming, setConfirming] = useState(false);
  const Glyph = AREA_ICONS[alertArea(alert.kind ?? '')];
  const tone = alertTone(alert);
  const unread = !alert.acknowledged;
  const open = alert.state === 'open';
  const cameras = camerasText(alert, (id) => camera(id)?.name);

  const clear = async () => {
    try {
      await api.clearSystemAlert(alert.id);
    } finally {
      refreshSystemAlerts();
    }
    toast('Alert cleared');
  };

  return (
    <li class="alert-row">
      <span class={classes('alert-icon', tone, !unread && tone !== 'danger' && 'muted')}>
        <Glyph size={15} aria-hidden="true" />
      </span>
      {unread && <UnreadDot />}
      <span class="alert-text">
        <span class="alert-head">
          <span class={classes('alert-title', unread && 'unread')}>{alert.title}</span>
          {open && <Badge tone="danger">Now</Badge>}
        </span>
        {alert.summary && <span class="alert-summary">{alert.summary}</span>}
        {cameras && <span class="alert-line">{cameras}</span>}
        <span class="alert-line">{alertTimeLine(alert, now)}</span>
      </span>
      <span class="alert-actions">
        {unread && (
          <Button small variant="ghost" onClick={() => acknowledgeSystemAlert(alert.id).catch(errorToast)}>
            Mark read
          </Button>
        )}
        {open && can('system.settings.write') && (
          <DropdownMenu
            trigger={(props) => (
              <button type="button" class="icon-btn small" aria-label={`Actions for ${alert.title}`} {...props}>
                <EllipsisVertical size={14} aria-hidden="true" />
              </button>
            )}
            items={[{ label: 'Clear this alert', onSelect: () => setConfirming(true) }]}
          />
        )}
      </span>
      {confirming && (
        <ConfirmDialog title="Clear this alert?" confirm="Clear alert" onConfirm={clear} onClose={() => setConfirming(false)}>
          Use this when the problem is fixed and the alert did not go away by itself. If the problem is still there, the alert
          comes back and you are told again.
        </ConfirmDialog>
      )}
    </li>
  );
}
