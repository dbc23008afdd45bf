// The smart-home (MQTT) integration: its connection status, the write-only
// broker password and a connection test. POST /__sim/mqtt sets what the
// recorder says: {present: false} makes it a recorder without the
// integration (404); {state, since, detail} the connection; {test: {ok,
// error}} the next tests' answer; {fail_password: n} refuses the next n
// password changes.
import { failure, ok, type Router } from '../router.js';

const MANAGE = 'system.settings.write';
const MAX_PASSWORD_BYTES = 256;
const TOPIC_ROOT = 'torvena';

interface Mqtt {
  present: boolean;
  state: string;
  since?: string;
  detail?: string;
  password: string;
  test: { ok: boolean; error?: string };
  failPassword: number;
}

const fresh = (): Mqtt => ({ present: true, state: 'connecting', password: '', test: { ok: true }, failPassword: 0 });

export default function mqtt(r: Router): void {
  let sim = fresh();
  r.onReset(() => (sim = fresh()));

  r.get('/v1/integrations/mqtt', ({ state }) => {
    if (!sim.present) return failure(404, 'no such integration');
    return ok({
      state: sim.state,
      since: sim.since,
      detail: sim.detail,
      password_set: sim.password !== '',
      status_topic: `${TOPIC_ROOT}/recorder/status`,
      cameras: state.cameras.map((c) => ({ camera_id: c.id, name: c.display_name || c.name, topic: `${TOPIC_ROOT}/camera/${c.id}` })),
    });
  });

  r.put(
    '/v1/integrations/mqtt/password',
    ({ body }) => {
      if (!sim.present) return failure(404, 'no such integration');
      const password = body?.password;
      if (typeof password !== 'string') return failure(400, 'password must be a text');
      if (Buffer.byteLength(password, 'utf8') > MAX_PASSWORD_BYTES) return failure(400, `the password may be at most ${MAX_PASSWORD_BYTES} bytes`);
      if (sim.failPassword > 0) {
        sim.failPassword--;
        return failure(503, 'the password could not be stored');
      }
      sim.password = password;
      return ok({ password_set: password !== '' });
    },
    MANAGE,
  );

  r.post(
    '/v1/integrations/mqtt/test',
    () => (sim.present ? ok(sim.test) : failure(404, 'no such integration')),
    MANAGE,
  );

  r.control('POST', '/__sim/mqtt', ({ body }) => {
    if (typeof body?.present === 'boolean') sim.present = body.present;
    if (typeof body?.state === 'string') sim.state = body.state;
    if (body?.since !== undefined) sim.since = typeof body.since === 'string' ? body.since : undefined;
    if (body?.detail !== undefined) sim.detail = typeof body.detail === 'string' ? body.detail : undefined;
    if (body?.test && typeof body.test === 'object') sim.test = body.test as Mqtt['test'];
    if (typeof body?.fail_password === 'number') sim.failPassword = body.fail_password;
    const { password, ...shown } = sim;
    return ok({ ...shown, password_set: password !== '' });
  });
}
