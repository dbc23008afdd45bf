// The recorder's health figures, its storage forecast and its diagnostics
// bundle: what the health screen and the manager's tray read.
import type { Json } from '../http.js';
import { storedZip } from '../zip.js';
import { failure, ok, type Router } from '../router.js';

export default function health(r: Router): void {
  r.get('/v1/health', ({ state }) => (state.restarting ? failure(503, 'the recorder is restarting') : ok(state.health)));

  r.get('/v1/storage/forecast', ({ state }) => ok(state.forecast));

  r.get('/v1/recorder/diagnostics-bundle', ({ state }) => ({
    body: storedZip([
      ['recorder.json', Buffer.from(JSON.stringify({ ...state.identity, started_at: state.started_at }))],
      ['recorder.log', Buffer.from(`${state.started_at} INFO recorder started\n`)],
    ]),
    headers: { 'content-type': 'application/zip', 'content-disposition': 'attachment; filename="diagnostics.zip"' },
  }), 'recorder_config.manage');

  // {cameras_total?, volumes?} change one field of each answer; {health?, forecast?} replace an answer whole.
  r.control('POST', '/__sim/recorder', ({ state, body }) => {
    const changes = body ?? {};
    if (isObject(changes.health)) state.health = changes.health;
    if (isObject(changes.forecast)) state.forecast = changes.forecast;
    if (changes.cameras_total !== undefined) state.health.cameras_total = changes.cameras_total;
    if (changes.volumes !== undefined) state.forecast.volumes = changes.volumes;
    return ok({ health: state.health, forecast: state.forecast });
  });
}

const isObject = (value: unknown): value is Json => typeof value === 'object' && value !== null && !Array.isArray(value);
