// The recorder's own alerts: listed by state, acknowledged one by one or all
// at once, and cleared by someone who may change the recorder's settings.
import { rfc3339 } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import type { SimState } from '../state.js';

function alertList(state: SimState, wanted: string) {
  const all = state.recorderAlerts;
  return {
    items: all.filter((a) => wanted === 'all' || a.state === wanted),
    open_count: all.filter((a) => a.state === 'open').length,
    unacknowledged_count: all.filter((a) => !a.acknowledged).length,
  };
}

export default function alerts(r: Router): void {
  r.get('/v1/system/alerts', ({ state, req }) => ok(alertList(state, req.query.get('state') ?? 'all')));

  r.post('/v1/system/alerts/acknowledge-all', ({ state }) => {
    for (const alert of state.recorderAlerts) alert.acknowledged = true;
    return ok({});
  });

  r.post('/v1/system/alerts/:id/acknowledge', ({ state, params }) => {
    const alert = state.recorderAlerts.find((a) => a.id === params.id);
    if (!alert) return failure(404, `no such alert: ${params.id}`);
    alert.acknowledged = true;
    return ok(alert);
  });

  r.post('/v1/system/alerts/:id/clear', ({ state, params }) => {
    const alert = state.recorderAlerts.find((a) => a.id === params.id);
    if (!alert) return failure(404, `no such alert: ${params.id}`);
    if (alert.state !== 'open') return failure(409, 'the alert is no longer open');
    alert.state = 'resolved';
    alert.acknowledged = true;
    alert.resolved_at = rfc3339(Date.now());
    alert.resolved_summary = 'Cleared by hand.';
    return ok(alert);
  }, 'system.settings.write');
}
