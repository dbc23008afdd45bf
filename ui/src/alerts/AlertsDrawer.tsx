// The alerts side panel, opened from any screen: what is going on with the
// recorder, then the latest camera alerts.
import { useState } from 'preact/hooks';
import { useConsole } from '../core/state';
import { useNow } from '../core/loaders';
import { Button, EmptyState, SidePanel, usePhoneLayout } from '../kit';
import { alertCounts, drawerStartTab, EMPTY_TEXTS, tabAlerts } from '../core/alertRules';
import { AlertTabs } from './AlertTabs';
import { CameraAlertRow } from './CameraAlertRow';
import { MarkAllReadButton } from './MarkAllReadButton';
import { RecorderAlertRow } from '../common/alerts/RecorderAlertRow';
import { NOW_PERIOD_MS } from '../common/alerts/RecorderAlertsCard';
import './alerts.css';

/** The drawer is a glance; the alerts screen has the rest. */
export const DRAWER_CAMERA_ALERTS = 50;

export function AlertsDrawer() {
  const { alerts, systemAlerts, unread, setAlertsOpen, go } = useConsole();
  const [tab, setTab] = useState(() => drawerStartTab(unread));
  const now = useNow(NOW_PERIOD_MS);
  const phone = usePhoneLayout();
  const recorderAlerts = systemAlerts;
  const counts = alertCounts(alerts, recorderAlerts);
  const shown = tabAlerts(tab, alerts, recorderAlerts);
  const recorder = shown.recorder.filter((a) => a.state === 'open' || !a.acknowledged);
  const camera = shown.camera.slice(0, DRAWER_CAMERA_ALERTS);
  const empty = EMPTY_TEXTS[tab];

  return (
    <SidePanel
      title="Alerts"
      onClose={() => setAlertsOpen(false)}
      pad={false}
      footer={
        <>
          <MarkAllReadButton small />
          <Button small variant="primary" onClick={() => go('alerts')}>
            View all alerts
          </Button>
        </>
      }
    >
      <div class="alerts-drawer">
        <div class="alerts-drawer-tabs">
          <AlertTabs value={tab} counts={counts} onChange={setTab} />
        </div>
        {recorder.length > 0 && (
          <>
            <h3 class="alerts-heading">Recorder</h3>
            <ul class="alert-list">
              {recorder.map((alert) => (
                <RecorderAlertRow key={alert.id} alert={alert} now={now} />
              ))}
            </ul>
          </>
        )}
        {camera.length > 0 && (
          <>
            {recorder.length > 0 && <h3 class="alerts-heading">Cameras</h3>}
            <ul class="alert-list">
              {camera.map((event) => (
                <CameraAlertRow key={event.id} event={event} now={now} phone={phone} />
              ))}
            </ul>
          </>
        )}
        {recorder.length === 0 && camera.length === 0 && <EmptyState title={empty.title}>{empty.text}</EmptyState>}
      </div>
    </SidePanel>
  );
}
