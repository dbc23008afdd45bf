// The recorder's own alerts (a disk gone, recording stopped), beside the
// camera alerts that are events.
import { answer, count, flag, id, isObject, listOr, nullable, num, or, record, str, text } from './decode';
import { absent, p, query, type Requests } from './request';

export interface SystemAlert {
  id: string;
  /** Dotted; the first part names the area: storage, recording, recorder or another. */
  kind: string;
  title: string;
  summary: string;
  severity: string;
  /** "open" or "resolved"; empty when the recorder did not say. */
  state: string;
  acknowledged: boolean;
  raised_at: string;
  resolved_at?: string | null;
  resolved_summary?: string;
  /** `camera_ids` is a comma-separated text of camera ids. */
  attrs: { camera_ids?: string; camera_count?: number | string };
}

export interface SystemAlerts {
  items: SystemAlert[];
  open_count: number;
  unacknowledged_count: number;
  available: boolean;
}

export const EMPTY_SYSTEM_ALERTS: SystemAlerts = { items: [], open_count: 0, unacknowledged_count: 0, available: false };

const systemAlert = record<SystemAlert>({
  id,
  kind: str,
  title: str,
  summary: str,
  severity: str,
  state: str,
  acknowledged: flag,
  raised_at: str,
  resolved_at: nullable(text),
  resolved_summary: text,
  attrs: or(
    record<SystemAlert['attrs']>({
      camera_ids: text,
      camera_count: (x) => (typeof x === 'string' ? x : num(x)),
    }),
    {},
  ),
});

const alertItems = listOr(systemAlert);

export const systemAlerts = answer((a): SystemAlerts => {
  if (!isObject(a) || !Array.isArray(a.items)) return { ...EMPTY_SYSTEM_ALERTS, items: [] };
  return { items: alertItems(a.items), open_count: count(a.open_count), unacknowledged_count: count(a.unacknowledged_count), available: true };
}, 'the recorder’s alerts');

export function alertsApi({ get, post }: Requests) {
  return {
    systemAlerts: (state = 'all') =>
      absent(get('/v1/system/alerts' + query({ state }), systemAlerts), { ...EMPTY_SYSTEM_ALERTS, items: [] }),
    acknowledgeSystemAlert: (id: string) => post(p`/v1/system/alerts/${id}/acknowledge`),
    acknowledgeAllSystemAlerts: () => post('/v1/system/alerts/acknowledge-all', {}),
    clearSystemAlert: (id: string) => post(p`/v1/system/alerts/${id}/clear`),
  };
}
