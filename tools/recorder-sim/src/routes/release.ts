// The recorder's software version as tests change it, and the maker's
// release feed served on the simulator's own origin for the console's tests.
import { ok, type Router } from '../router.js';

export default function release(r: Router): void {
  // {version?, recorder_id?}: the recorder after an update, or another recorder.
  r.control('POST', '/__sim/version', ({ state, body }) => {
    if (typeof body?.version === 'string') state.identity.version = body.version;
    if (typeof body?.recorder_id === 'string') state.identity.recorder_id = body.recorder_id;
    return ok(state.identity);
  });

  // {status?, body?}: what the feed answers next.
  r.control('POST', '/__sim/release-feed', ({ state, body }) => {
    if (typeof body?.status === 'number') state.releaseFeed.status = body.status;
    if (body && 'body' in body) state.releaseFeed.body = body.body;
    return ok(state.releaseFeed);
  });

  r.control('GET', '/__sim/release-feed', ({ state }) => ({
    status: state.releaseFeed.status,
    json: state.releaseFeed.body,
    headers: { 'access-control-allow-origin': '*', 'cache-control': 'no-store' },
  }));
}
