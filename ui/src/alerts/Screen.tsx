// The alerts screen: every alert the console holds, by tab, narrowed by what
// was seen and a find text.
import { useState } from 'preact/hooks';
import { WhatSeenChips } from '../common/EventViews';
import type { WhatSeen } from '../core/eventTexts';
import { useConsole } from '../core/state';
import { EVENT_COUNT } from '../core/state/eventLists';
import { useNow } from '../core/loaders';
import { Card, EmptyState, usePhoneLayout } from '../kit';
import { alertCounts, EMPTY_TEXTS, tabAlerts, unreadLine, type AlertTab } from '../core/alertRules';
import { AlertTabs } from './AlertTabs';
import { CameraAlertRow } from './CameraAlertRow';
import { MarkAllReadButton } from './MarkAllReadButton';
import { NOW_PERIOD_MS, RecorderAlertsCard } from '../common/alerts/RecorderAlertsCard';
import './alerts.css';

export function AlertsScreen() {
  const { alerts, systemAlerts, unread } = useConsole();
  const [tab, setTab] = useState<AlertTab>('all');
  const [what, setWhat] = useState<WhatSeen>('all');
  const [find, setFind] = useState('');
  const now = useNow(NOW_PERIOD_MS);
  const phone = usePhoneLayout();
  const recorderAlerts = systemAlerts;
  const counts = alertCounts(alerts, recorderAlerts);
  const shown = tabAlerts(tab, alerts, recorderAlerts, what, find);
  const filtered = what !== 'all' || find.trim() !== '';
  const empty = filtered ? { title: 'No alerts match', text: 'Choose All, or look for something else.' } : EMPTY_TEXTS[tab];

  return (
    <section class="screen alerts-screen" aria-label="Alerts">
      <header class="alerts-screen-head">
        <div>
          <h2>Alerts</h2>
          <p class="alerts-sub">{unreadLine(unread, counts.critical)}</p>
        </div>
        <MarkAllReadButton />
      </header>
      <AlertTabs value={tab} counts={counts} onChange={setTab} />
      <WhatSeenChips value={what} onChange={setWhat} find={find} onFind={setFind} />
      <RecorderAlertsCard alerts={shown.recorder} />
      {(shown.camera.length > 0 || shown.recorder.length === 0) && (
        <Card title={shown.recorder.length > 0 ? 'Cameras' : undefined} flush>
          {shown.camera.length > 0 ? (
            <ul class="alert-list">
              {shown.camera.map((event) => (
                <CameraAlertRow key={event.id} event={event} now={now} phone={phone} />
              ))}
            </ul>
          ) : (
            <EmptyState title={empty.title}>{empty.text}</EmptyState>
          )}
        </Card>
      )}
      {alerts.length >= EVENT_COUNT && (
        <p class="alerts-note">Showing the 200 most recent alerts. Use Search to look at one camera further back.</p>
      )}
    </section>
  );
}
