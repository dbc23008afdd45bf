// Pan/tilt/zoom: every move, stop and home a camera is sent is kept in order
// so tests can count them; presets are saved and gone to per camera.
// GET /__sim/ptz gives {camera: [{op, pan?, tilt?, zoom?, preset?}]}.
import { failure, ok, type Router, type SignedInContext } from '../router.js';
import type { SimState } from '../state.js';
import { visibleCamera } from './cameras.js';
import { items } from './lists.js';

interface Ptz {
  log: Record<string, { op: string; pan?: number; tilt?: number; zoom?: number; preset?: string }[]>;
  presets: Record<string, { token: string; name: string }[]>;
}

const byState = new WeakMap<SimState, Ptz>();
function ptzOf(state: SimState): Ptz {
  let p = byState.get(state);
  if (!p) byState.set(state, (p = { log: {}, presets: {} }));
  return p;
}

const SPEEDS = [-0.5, 0, 0.5];
/** Moving a camera (operators and administrators); anyone who sees it may read its presets. */
const MOVE = 'camera.ptz';

function withCamera(ctx: SignedInContext, act: (id: string, ptz: Ptz) => ReturnType<typeof ok>) {
  const camera = visibleCamera(ctx);
  if (!camera) return failure(404, `no such camera: ${ctx.params.camera}`);
  if (!camera.has_ptz) return failure(409, 'this camera cannot pan, tilt or zoom');
  return act(camera.id, ptzOf(ctx.state));
}

const logged = (ptz: Ptz, id: string) => (ptz.log[id] ??= []);

export default function ptz(r: Router): void {
  r.post('/v1/cameras/:camera/ptz/move', (ctx) =>
    withCamera(ctx, (id, p) => {
      const { pan, tilt, zoom } = ctx.body ?? {};
      if (![pan, tilt, zoom ?? 0].every((x) => SPEEDS.includes(x as number))) return failure(400, 'pan, tilt and zoom are -0.5, 0 or 0.5');
      logged(p, id).push({ op: 'move', pan: pan as number, tilt: tilt as number, zoom: (zoom ?? 0) as number });
      return ok({ pan, tilt, zoom: zoom ?? 0 });
    }), MOVE,
  );
  for (const op of ['stop', 'home']) {
    r.post(`/v1/cameras/:camera/ptz/${op}`, (ctx) =>
      withCamera(ctx, (id, p) => {
        logged(p, id).push({ op });
        return ok({});
      }), MOVE,
    );
  }
  r.get('/v1/cameras/:camera/ptz/presets', (ctx) => withCamera(ctx, (id, p) => ok(items(p.presets[id] ?? []))));
  r.post('/v1/cameras/:camera/ptz/presets', (ctx) =>
    withCamera(ctx, (id, p) => {
      const name = typeof ctx.body?.name === 'string' ? ctx.body.name.trim() : '';
      if (!name || name.length > 40) return failure(400, 'a preset name is 1 to 40 characters');
      const list = (p.presets[id] ??= []);
      const preset = { token: String(list.length + 1), name };
      list.push(preset);
      return ok(preset);
    }), MOVE,
  );
  r.post('/v1/cameras/:camera/ptz/presets/:preset/goto', (ctx) =>
    withCamera(ctx, (id, p) => {
      if (!(p.presets[id] ?? []).some((x) => x.token === ctx.params.preset)) return failure(404, 'no such preset');
      logged(p, id).push({ op: 'goto', preset: ctx.params.preset });
      return ok({});
    }), MOVE,
  );
  r.control('GET', '/__sim/ptz', ({ state }) => ok(ptzOf(state).log));
}
