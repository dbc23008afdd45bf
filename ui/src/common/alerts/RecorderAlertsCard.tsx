// The recorder's own alerts as a card; the health screen shows it too.
import type { SystemAlert } from '../../core/api/alerts';
import { useConsole } from '../../core/state';
import { useNow } from '../../core/loaders';
import { Card } from '../../kit';
import { RecorderAlertRow } from './RecorderAlertRow';
import './alertRows.css';

/** Relative times move on this often. */
export const NOW_PERIOD_MS = 30_000;

export interface RecorderAlertsCardProps {
  /** "open" keeps only the alerts still going on. */
  only?: 'open';
  /** The console state's recorder alerts when left out. */
  alerts?: readonly SystemAlert[];
  title?: string;
}

export function RecorderAlertsCard({ only, alerts, title = 'Recorder' }: RecorderAlertsCardProps) {
  const { systemAlerts } = useConsole();
  const now = useNow(NOW_PERIOD_MS);
  const list = (alerts ?? (systemAlerts)).filter((a) => only !== 'open' || a.state === 'open');
  if (list.length === 0) return null;
  return (
    <Card title={title} flush>
      <ul class="alert-list">
        {list.map((alert) => (
          <RecorderAlertRow key={alert.id} alert={alert} now={now} />
        ))}
      </ul>
    </Card>
  );
}
