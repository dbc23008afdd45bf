// Who the recorder is and whether it still needs its first set-up (asked
// before anyone signs in), and restarting it: a restart lasts until a test
// advances the "restart" machine, and meanwhile the recorder answers 503.
import { rfc3339 } from '../http.js';
import { failure, ok, type Router } from '../router.js';

export default function system(r: Router): void {
  r.anonymous('GET', '/v1/system/info', ({ state }) =>
    state.restarting ? failure(503, 'the recorder is restarting') : ok(state.identity),
  );

  r.anonymous('GET', '/v1/system/setup-status', ({ state }) =>
    ok({ setup_required: state.identity.setup_required, paired: state.paired }),
  );

  // {setup_required?, paired?}: a recorder before or after its first set-up.
  r.control('POST', '/__sim/setup', ({ state, body }) => {
    if (typeof body?.setup_required === 'boolean') state.identity.setup_required = body.setup_required;
    if (typeof body?.paired === 'boolean') state.paired = body.paired;
    return ok({ setup_required: state.identity.setup_required, paired: state.paired });
  });

  r.post('/v1/recorder/restart', ({ state }) => {
    state.restarting = true;
    return ok({ restarting: true });
  }, 'recorder_config.manage');

  r.machine('restart', (state) => {
    const was = state.restarting;
    state.restarting = false;
    if (was) {
      state.started_at = rfc3339(Date.now());
      state.boots++;
      // A new process: the health answer's id tells a console the restart happened.
      if ('id' in state.health) state.health.id = `boot-${Date.now()}`;
    }
    return { restarted: was, started_at: state.started_at };
  });
}
