// Each camera's clock and firmware upkeep: reading and setting the clock,
// a time server, keeping it in step, and a firmware upload whose update
// moves one step on at each read of the upkeep (starting, uploading,
// restarting, succeeded), so a console's poll follows it to the end; the
// camera then reports its new firmware version.
import { failure, ok, type Router, type SignedInContext } from '../router.js';
import type { SimCamera } from '../fixtures/cameras.js';
import type { SimState } from '../state.js';
import { visibleCamera } from './cameras.js';

const MAX_BYTES = 64 * 1_048_576;

interface Job {
  state: string;
  sent_bytes: number;
  file_size: number;
  version_before: string;
  version_after?: string;
  expected_back_at?: string;
  finished_at?: string;
}

interface Upkeep {
  clock: {
    mode: 'manual' | 'ntp';
    drift_seconds: number;
    measured_at: string;
    time_zone: string;
    warning: boolean;
    set_ignored: boolean;
    auto_sync: boolean;
    auto_sync_active: boolean;
    auto_sync_off?: string;
    ntp_supported: boolean;
    ntp_from_dhcp: boolean;
    ntp_servers: string[];
  };
  job?: Job;
}

// Kept beside the state it belongs to, so a reset (a fresh state) forgets it.
const upkeepByState = new WeakMap<SimState, Map<string, Upkeep>>();

function upkeepOf(state: SimState, id: string): Upkeep {
  let all = upkeepByState.get(state);
  if (!all) upkeepByState.set(state, (all = new Map()));
  let u = all.get(id);
  if (!u) {
    u = {
      clock: {
        mode: 'manual',
        drift_seconds: id === 'cam-garage' ? -130 : 0.2,
        measured_at: new Date().toISOString(),
        time_zone: 'CET-1CEST,M3.5.0,M10.5.0/3',
        warning: id === 'cam-garage',
        set_ignored: false,
        auto_sync: false,
        auto_sync_active: false,
        ntp_supported: true,
        ntp_from_dhcp: false,
        ntp_servers: [],
      },
    };
    all.set(id, u);
  }
  return u;
}

const RUNNING = new Set(['starting', 'uploading', 'restarting']);

/** One step of a running update; a finished one leaves the camera on its new firmware. */
function stepJob(u: Upkeep, camera: SimCamera): void {
  const job = u.job;
  if (!job || !RUNNING.has(job.state)) return;
  if (job.state === 'starting') job.state = 'uploading';
  else if (job.state === 'uploading' && job.sent_bytes < job.file_size) job.sent_bytes = Math.min(job.file_size, job.sent_bytes + Math.ceil(job.file_size / 2));
  else if (job.state === 'uploading') {
    job.state = 'restarting';
    job.expected_back_at = new Date(Date.now() + 120_000).toISOString();
  } else {
    job.state = 'succeeded';
    job.version_after = nextVersion(job.version_before);
    job.finished_at = new Date().toISOString();
    camera.firmware_version = job.version_after;
  }
}

function wire(u: Upkeep) {
  const busy = !!u.job && RUNNING.has(u.job.state);
  return {
    onvif: true,
    clock: u.clock,
    firmware: { method: 'http', max_bytes: MAX_BYTES, device_busy: busy, device_busy_running: busy, job: u.job ?? null },
  };
}

/** "1.0" → "1.1": the version an update brings. */
const nextVersion = (version: string) => version.replace(/(\d+)$/, (n) => String(Number(n) + 1));

/** The camera's upkeep, or the 404 of an unknown camera. */
function withUpkeep(ctx: SignedInContext, change?: (u: Upkeep, camera: SimCamera) => void) {
  const camera = visibleCamera(ctx);
  if (!camera) return failure(404, `no such camera: ${ctx.params.camera}`);
  const u = upkeepOf(ctx.state, camera.id);
  change?.(u, camera);
  return ok(wire(u));
}

const setFromRecorder = (u: Upkeep) => {
  u.clock.drift_seconds = 0;
  u.clock.warning = false;
  u.clock.measured_at = new Date().toISOString();
};

export default function cameraUpkeep(r: Router): void {
  r.get('/v1/cameras/:camera/upkeep', (ctx) => withUpkeep(ctx, stepJob));

  r.post('/v1/cameras/:camera/clock/check', (ctx) =>
    withUpkeep(ctx, (u) => void (u.clock.measured_at = new Date().toISOString())), 'camera.probe');

  r.post('/v1/cameras/:camera/clock/sync', (ctx) =>
    withUpkeep(ctx, (u) => {
      if (ctx.body?.switch_to_manual === true) u.clock.mode = 'manual';
      setFromRecorder(u);
    }), 'camera.update');

  r.put('/v1/cameras/:camera/clock/ntp', (ctx) => {
    const server = typeof ctx.body?.server === 'string' ? ctx.body.server.trim() : '';
    if (!server || /\s/.test(server)) return failure(400, 'server must be one host name or address');
    return withUpkeep(ctx, (u) => {
      u.clock.mode = 'ntp';
      u.clock.ntp_from_dhcp = false;
      u.clock.ntp_servers = [server];
    });
  }, 'camera.update');

  r.patch('/v1/cameras/:camera/clock', (ctx) => {
    if (typeof ctx.body?.auto_sync !== 'boolean') return failure(400, 'auto_sync must be true or false');
    const on = ctx.body.auto_sync;
    return withUpkeep(ctx, (u) => {
      u.clock.auto_sync = on;
      u.clock.auto_sync_active = on && u.clock.mode === 'manual';
    });
  }, 'camera.update');

  r.post('/v1/cameras/:camera/firmware', (ctx) => {
    const size = ctx.req.body.length;
    if (!ctx.req.query.get('filename')) return failure(400, 'filename is required');
    if (size === 0) return failure(400, 'the file is empty');
    if (size > MAX_BYTES) return failure(413, 'the file is too large');
    const camera = visibleCamera(ctx);
    if (camera && upkeepOf(ctx.state, camera.id).job && RUNNING.has(upkeepOf(ctx.state, camera.id).job!.state))
      return failure(409, 'an update is already running on this device');
    return withUpkeep(ctx, (u, camera) => {
      u.job = { state: 'starting', sent_bytes: 0, file_size: size, version_before: camera.firmware_version };
    });
  }, 'camera.firmware');
}
