// The recorder's own alerts (a disk gone, recording stopped), beside the
// camera alerts that are events.
import { absent, fill, isObject, items, p, query, type Done, type Requests } from './request';

export interface SystemAlert {
  id: string;
  /** Dotted; the first part names the area: storage, recording, recorder or another. */
  kind: string;
  title: string;
  summary: string;
  severity: string;
  state: 'open' | 'resolved';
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

export function systemAlerts(a: unknown): SystemAlerts {
  if (!isObject(a) || !Array.isArray(a.items)) return { ...EMPTY_SYSTEM_ALERTS, items: [] };
  return {
    items: items(a).map((item) => fill<SystemAlert>(item, { attrs: {} })),
    open_count: typeof a.open_count === 'number' ? a.open_count : 0,
    unacknowledged_count: typeof a.unacknowledged_count === 'number' ? a.unacknowledged_count : 0,
    available: true,
  };
}

export function alertsApi({ get, post }: Requests) {
  return {
    systemAlerts: (state = 'all') =>
      absent(get('/v1/system/alerts' + query({ state })).then(systemAlerts), { ...EMPTY_SYSTEM_ALERTS, items: [] }),
    acknowledgeSystemAlert: (id: string) => post<Done>(p`/v1/system/alerts/${id}/acknowledge`),
    acknowledgeAllSystemAlerts: () => post<Done>('/v1/system/alerts/acknowledge-all', {}),
    clearSystemAlert: (id: string) => post<Done>(p`/v1/system/alerts/${id}/clear`),
  };
}
