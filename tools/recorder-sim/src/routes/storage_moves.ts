// Footage moves between disks: started by the console, paused, resumed and
// cancelled by it, and carried forward by the test through the "moves"
// machine (queued → planning → footage → exports → finishing → done).
import type { SimMove } from '../fixtures/storage_side.js';
import { rfc3339, type Json } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';
import { items } from './lists.js';

const MANAGE = 'storage.manage';
const ACTIVE = new Set(['queued', 'running', 'paused', 'waiting']);

export function newMove(state: SimState, fields: Partial<SimMove> & Pick<SimMove, 'kind' | 'from_volume_id'>): SimMove {
  const move: SimMove = {
    id: newId(state, 'move'),
    state: 'queued',
    stage: null,
    speed: 'normal',
    to_volume_id: null,
    camera_id: null,
    current_camera_id: null,
    include_exports: false,
    bytes_total: 0,
    bytes_done: 0,
    eta_seconds: null,
    files_done: 0,
    files_skipped: 0,
    room_bytes: null,
    error: null,
    left_behind: null,
    finished_at: null,
    updated_at: rfc3339(Date.now()),
    ...fields,
  };
  state.storage.moves.push(move);
  return move;
}

/** One step on: queued → running planning → footage (half way) → exports → finishing → done. */
function step(move: SimMove): void {
  move.updated_at = rfc3339(Date.now());
  if (move.state === 'queued') Object.assign(move, { state: 'running', stage: 'planning' });
  else if (move.state !== 'running') return;
  else if (move.stage === 'planning') {
    const cameras = move.kind === 'camera' ? [] : ['cam-front'];
    Object.assign(move, { stage: 'footage', bytes_done: Math.round(move.bytes_total / 2), eta_seconds: 5_400, current_camera_id: cameras[0] ?? null });
  } else if (move.stage === 'footage') Object.assign(move, { stage: 'exports', bytes_done: move.bytes_total, eta_seconds: 89, current_camera_id: null });
  else if (move.stage === 'exports') Object.assign(move, { stage: 'finishing', eta_seconds: null });
  else {
    Object.assign(move, {
      state: 'done',
      stage: null,
      files_done: 1_284,
      left_behind: { files: 1, bytes: 2_000_000 },
      finished_at: rfc3339(Date.now()),
    });
  }
}

export default function storageMoves(r: Router): void {
  const moveOf = (state: SimState, id: string) => state.storage.moves.find((m) => m.id === id);

  r.get('/v1/storage-moves', ({ state }) => ok(items(state.storage.moves)));

  r.post('/v1/storage-moves', ({ state, body }) => {
    const from = state.volumes.find((v) => v.id === body?.from_volume_id);
    if (!from) return failure(400, 'from_volume_id is not a disk');
    if (state.storage.moves.some((m) => ACTIVE.has(m.state) && m.from_volume_id === from.id)) return failure(409, 'a move off this disk is already under way');
    const to = typeof body?.to_volume_id === 'string' ? body.to_volume_id : null;
    return ok(
      newMove(state, {
        kind: 'volume',
        from_volume_id: from.id,
        to_volume_id: to,
        include_exports: body?.include_exports === true,
        speed: typeof body?.speed === 'string' ? body.speed : 'normal',
        bytes_total: from.used_bytes,
      }),
    );
  }, MANAGE);

  r.post('/v1/storage-moves/:id/pause', ({ state, params }) => {
    const move = moveOf(state, params.id);
    if (!move) return failure(404, 'no such move');
    if (!ACTIVE.has(move.state)) return failure(409, 'the move has ended');
    move.state = 'paused';
    return ok(move);
  }, MANAGE);

  r.post('/v1/storage-moves/:id/resume', ({ state, params, body }) => {
    const move = moveOf(state, params.id);
    if (!move) return failure(404, 'no such move');
    if (move.state !== 'paused') return failure(409, 'the move is not paused');
    move.state = 'running';
    move.stage = move.stage ?? 'footage';
    if (typeof body?.speed === 'string') move.speed = body.speed;
    return ok(move);
  }, MANAGE);

  r.post('/v1/storage-moves/:id/cancel', ({ state, params }) => {
    const move = moveOf(state, params.id);
    if (!move) return failure(404, 'no such move');
    if (!ACTIVE.has(move.state)) return failure(409, 'the move has ended');
    Object.assign(move, { state: 'cancelled', stage: null, finished_at: rfc3339(Date.now()) });
    return ok(move);
  }, MANAGE);

  // `{}` steps every active move; `{id}` only that one; `{id, set: {...}}` sets fields as given.
  r.machine('moves', (state, body: Json) => {
    const chosen = state.storage.moves.filter((m) => (body.id ? m.id === body.id : ACTIVE.has(m.state)));
    for (const move of chosen) {
      if (body.set && typeof body.set === 'object') Object.assign(move, body.set, { updated_at: rfc3339(Date.now()) });
      else step(move);
    }
    return chosen.map((m) => ({ id: m.id, state: m.state, stage: m.stage }));
  });
}
