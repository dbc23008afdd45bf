// Each camera's detection zones and privacy masks, saved with a revision
// (a save against an older revision answers 409), and the camera sync: a
// save with masks, or asking, leaves the exchange "checking" until the
// `camera-sync` machine settles it ({id?, state?}; "on_camera" by default).
// The cameras start in different masking states; the driveway's is unknown.
import type { Json } from '../http.js';
import { failure, ok, type Router, type SignedInContext } from '../router.js';
import { newId, type SimState } from '../state.js';
import { visibleCamera } from './cameras.js';

interface Masking {
  state: string;
  video_checked?: boolean;
  since?: string;
  detail?: string;
}

interface Zones {
  zones: { id: string; kind: string; name: string; points: [number, number][]; enabled: boolean }[];
  revision: number;
  /** Absent until the recorder has asked the camera: the state "unknown". */
  camera_masking?: Masking;
}

/** Where each camera's exchange about masking its own video stands at first; a camera not named here is unknown. */
function seedMasking(id: string): Masking | undefined {
  const since = new Date(Date.now() - 2 * 86_400_000).toISOString();
  const seeds: Record<string, Masking> = {
    'cam-front': { state: 'unsupported' },
    'cam-garage': { state: 'unsupported' },
    'cam-yard': { state: 'failed', detail: 'The camera did not answer.' },
    'cam-vp9': { state: 'on_camera', video_checked: true, since },
    'cam-heavy': { state: 'pending' },
  };
  return seeds[id];
}

const KINDS = new Set(['include', 'ignore', 'privacy']);
const byState = new WeakMap<SimState, Map<string, Zones>>();

function zonesOf(state: SimState, id: string): Zones {
  let all = byState.get(state);
  if (!all) byState.set(state, (all = new Map()));
  let z = all.get(id);
  if (!z) all.set(id, (z = { zones: [], revision: 1, camera_masking: seedMasking(id) }));
  return z;
}

const wire = (z: Zones) => ({
  ...z,
  limits: { max_zones: 16, max_points: 32 },
  detection: { coverage: 'on' },
  reference: { full: { width: 1920, height: 1080 }, low: { width: 640, height: 360 }, aspect_mismatch: false },
});

function camera(ctx: SignedInContext) {
  const c = visibleCamera(ctx);
  return c ? zonesOf(ctx.state, c.id) : null;
}

const isPoint = (p: unknown) => Array.isArray(p) && p.length === 2 && p.every((v) => typeof v === 'number' && v >= 0 && v <= 1);

export default function cameraZones(r: Router): void {
  r.get('/v1/cameras/:camera/zones', (ctx) => {
    const z = camera(ctx);
    return z ? ok(wire(z)) : failure(404, `no such camera: ${ctx.params.camera}`);
  });

  r.put('/v1/cameras/:camera/zones', (ctx) => {
    const z = camera(ctx);
    if (!z) return failure(404, `no such camera: ${ctx.params.camera}`);
    const body = ctx.body ?? {};
    if (body.revision !== z.revision) return failure(409, 'the zones were changed by someone else');
    type Sent = { id?: unknown; kind: string; name: string; points: [number, number][]; enabled?: unknown };
    const zones = Array.isArray(body.zones) ? (body.zones as Sent[]) : null;
    const valid = zones?.every(
      (x) => KINDS.has(x?.kind) && typeof x?.name === 'string' && Array.isArray(x?.points) && x.points.length >= 3 && x.points.every(isPoint),
    );
    if (!zones || !valid || zones.length > 16) return failure(400, 'zones must be up to 16 shapes of 3 or more points within 0..1');
    z.zones = zones.map((x) => ({
      id: typeof x.id === 'string' ? x.id : newId(ctx.state, 'zone'),
      kind: x.kind,
      name: x.name,
      points: x.points,
      enabled: x.enabled !== false,
    }));
    z.revision++;
    if (z.zones.some((x) => x.kind === 'privacy' && x.enabled)) z.camera_masking = { state: 'checking' };
    return ok(wire(z));
  }, 'camera.update');

  r.post('/v1/cameras/:camera/zones/camera-sync', (ctx) => {
    const z = camera(ctx);
    if (!z) return failure(404, `no such camera: ${ctx.params.camera}`);
    z.camera_masking = { state: 'checking' };
    return ok({ camera_masking: z.camera_masking });
  }, 'camera.update');

  r.machine('camera-sync', (state, body: Json) => {
    const all = byState.get(state) ?? new Map<string, Zones>();
    const settled: string[] = [];
    for (const [id, z] of all) {
      if ((body?.id && body.id !== id) || z.camera_masking?.state !== 'checking') continue;
      const next = typeof body?.state === 'string' ? body.state : 'on_camera';
      z.camera_masking = next === 'on_camera' ? { state: next, video_checked: true, since: new Date().toISOString() } : { state: next };
      settled.push(id);
    }
    return { settled };
  });
}
