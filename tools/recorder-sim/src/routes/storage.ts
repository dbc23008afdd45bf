// The recorder's disks: listing, the disk test and adding, renaming, making
// default, taking back, retiring, bringing back and removing; which disk
// each camera records to; usage per camera; and removing old recordings now.
import { TEST_FOLDERS } from '../fixtures/storage_side.js';
import { rfc3339, type Json } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';
import { items, paged } from './lists.js';
import { newMove } from './storage_moves.js';

const GB = 1_000_000_000;
const MANAGE = 'storage.manage';

const volumeOf = (state: SimState, id: string) => state.volumes.find((v) => v.id === id);
const noSuchDisk = (id: string) => failure(404, `no such storage volume: ${id}`);

function testFolder(path: string, create: boolean) {
  const special = TEST_FOLDERS.find((f) => path === f.prefix || path.startsWith(f.prefix + '/'));
  const refusals = special?.refusal ? [special.refusal] : [];
  const warnings = special?.warning ? [special.warning] : [];
  const mount = special && !special.refusal ? special.prefix : '/';
  return {
    ok: refusals.length === 0,
    path,
    mount_point: mount,
    fs_type: path.startsWith('/mnt/old-nvr') ? 'nfs4' : 'ext4',
    network: path.startsWith('/mnt/old-nvr'),
    read_only: false,
    capacity_bytes: 1_000 * GB,
    free_bytes: 990 * GB,
    write_mbps: special?.warning?.code === 'slow' ? 14.2 : 182.6,
    read_mbps: 240.4,
    entries: create ? 0 : special?.marker ? 61 : 2,
    marker: special?.marker ?? null,
    refusals,
    warnings,
  };
}

export default function storage(r: Router): void {
  r.get('/v1/storage-volumes', ({ state, req }) => ok(paged(state.volumes, req.query)));
  r.get('/v1/storage-volumes/candidates', ({ state }) => ok(items(state.storage.candidates)), MANAGE);
  r.get('/v1/storage-volumes/breakdown', ({ state }) =>
    ok({
      total_bytes: state.storage.by_camera.reduce((sum, e) => sum + e.byte_size, 0),
      segment_count: state.storage.segment_count,
      by_camera: state.storage.by_camera,
    }),
  );

  r.post('/v1/storage-volumes/test', ({ body }) => {
    const path = typeof body?.path === 'string' ? body.path.trim() : '';
    if (!path) return failure(400, 'path is required');
    return ok(testFolder(path, body?.create === true));
  }, MANAGE);

  r.post('/v1/storage-volumes', ({ state, body }) => {
    const path = typeof body?.path === 'string' ? body.path.trim() : '';
    const report = testFolder(path, body?.create === true);
    if (!path || !report.ok) return failure(400, report.refusals[0]?.message ?? 'path is required');
    const accepted = Array.isArray(body?.accept_warnings) ? body.accept_warnings : [];
    const unconfirmed = report.warnings.find((w) => !accepted.includes(w.code));
    if (unconfirmed) return failure(409, `confirm the warning first: ${unconfirmed.code}`);
    if (report.marker === 'other_recorder' && body?.adopt !== true) return failure(409, 'the folder belongs to another recorder');
    if (state.volumes.some((v) => v.mount_path === path)) return failure(409, 'this folder is already a disk');
    const volume = {
      ...state.volumes[0],
      id: newId(state, 'vol'),
      name: typeof body?.name === 'string' ? body.name : '',
      mount_path: path,
      status: 'healthy',
      condition: 'ok',
      condition_detail: '',
      condition_since: '',
      state: 'active',
      is_default: false,
      network: report.network,
      registered: true,
      can_remove: true,
      foreign_marker: false,
      capacity_bytes: report.capacity_bytes,
      used_bytes: report.capacity_bytes - report.free_bytes,
      write_bytes_per_second: 0,
      cameras_recording: 0,
      cameras_with_footage: 0,
      orphan_folders: 0,
      blocked_cameras: 0,
    };
    state.volumes.push(volume);
    return ok(volume);
  }, MANAGE);

  r.patch('/v1/storage-volumes/:id', ({ state, params, body }) => {
    const volume = volumeOf(state, params.id);
    if (!volume) return noSuchDisk(params.id);
    if (typeof body?.name === 'string') volume.name = body.name;
    if (body?.is_default === true) {
      for (const v of state.volumes) v.is_default = v.id === volume.id;
      state.storage.default_volume_id = volume.id;
    }
    return ok(volume);
  }, MANAGE);

  r.post('/v1/storage-volumes/:id/adopt', ({ state, params, body }) => {
    const volume = volumeOf(state, params.id);
    if (!volume) return noSuchDisk(params.id);
    if (body?.confirm !== true) return failure(400, 'confirm is required');
    if (volume.foreign_marker && body?.take_over !== true) return failure(409, 'the folder belongs to another recorder');
    Object.assign(volume, { condition: 'ok', condition_detail: '', foreign_marker: false, status: 'healthy', blocked_cameras: 0 });
    for (const a of state.storage.assignments) if (a.volume_id === volume.id) a.blocked = false;
    return ok(volume);
  }, MANAGE);

  r.post('/v1/storage-volumes/:id/retire', ({ state, params, body }) => {
    const volume = volumeOf(state, params.id);
    if (!volume) return noSuchDisk(params.id);
    if (volume.is_default) return failure(409, 'the default disk cannot be retired');
    const to = typeof body?.to_volume_id === 'string' ? body.to_volume_id : '';
    if ((volume.cameras_recording ?? 0) > 0 && !volumeOf(state, to)) return failure(400, 'to_volume_id is required');
    for (const a of state.storage.assignments) {
      if (a.volume_id !== volume.id) continue;
      a.previous_volume_ids.push(a.volume_id);
      a.volume_id = to;
    }
    volume.state = 'retired';
    volume.cameras_recording = 0;
    return ok(volume);
  }, MANAGE);

  r.post('/v1/storage-volumes/:id/restore', ({ state, params }) => {
    const volume = volumeOf(state, params.id);
    if (!volume) return noSuchDisk(params.id);
    volume.state = 'active';
    return ok(volume);
  }, MANAGE);

  r.delete('/v1/storage-volumes/:id', ({ state, params }) => {
    const volume = volumeOf(state, params.id);
    if (!volume) return noSuchDisk(params.id);
    if (!volume.can_remove) return failure(409, 'this disk cannot be removed');
    state.volumes = state.volumes.filter((v) => v !== volume);
    return { status: 204, body: '' };
  }, MANAGE);

  r.get('/v1/storage-assignments', ({ state }) =>
    ok({ default_volume_id: state.storage.default_volume_id, items: state.storage.assignments }),
  );

  r.put('/v1/storage-assignments/:camera', ({ state, params, body }) => {
    const to = typeof body?.volume_id === 'string' ? volumeOf(state, body.volume_id) : undefined;
    if (!to) return failure(400, 'volume_id is not a disk');
    let assignment = state.storage.assignments.find((a) => a.camera_id === params.camera);
    if (!assignment) {
      assignment = { camera_id: params.camera, volume_id: state.storage.default_volume_id, blocked: false, previous_volume_ids: [] };
      state.storage.assignments.push(assignment);
    }
    const from = assignment.volume_id;
    if (from !== to.id) assignment.previous_volume_ids.push(from);
    assignment.volume_id = to.id;
    assignment.blocked = false;
    const answer: Json = { assignment };
    if (body?.move === true && from !== to.id) {
      const bytes = state.storage.by_camera.find((e) => e.camera_id === params.camera)?.byte_size ?? 0;
      const move = newMove(state, {
        kind: 'camera',
        from_volume_id: from,
        to_volume_id: to.id,
        camera_id: params.camera,
        speed: typeof body.speed === 'string' ? body.speed : 'normal',
        bytes_total: bytes,
        room_bytes: to.capacity_bytes - to.used_bytes,
      });
      answer.move = move;
    }
    return ok(answer);
  }, MANAGE);

  r.post('/v1/system/retention-sweep', ({ state }) => {
    const swept = state.storage.sweep;
    state.storage.sweep = { segments: 0, events: 0, clips: 0 };
    state.storage.segment_count -= swept.segments;
    return ok({ swept });
  }, 'system.settings.write');

  // Tests replace parts of the storage picture (disks, assignments, moves, candidates) or add disks.
  r.control('POST', '/__sim/storage', ({ state, body }) => {
    if (Array.isArray(body?.volumes)) state.volumes = body.volumes as SimState['volumes'];
    if (Array.isArray(body?.add_volumes)) state.volumes.push(...(body.add_volumes as SimState['volumes']));
    if (Array.isArray(body?.assignments)) state.storage.assignments = body.assignments as SimState['storage']['assignments'];
    if (Array.isArray(body?.moves)) state.storage.moves = body.moves as SimState['storage']['moves'];
    if (Array.isArray(body?.candidates)) state.storage.candidates = body.candidates as Json[];
    return ok({ volumes: state.volumes.length, moves: state.storage.moves.length, at: rfc3339(Date.now()) });
  });
}
