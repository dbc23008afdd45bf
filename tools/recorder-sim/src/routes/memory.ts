// The assistant's Memory: its people and vehicles, whether it recognises
// faces, and profiles made, changed, confirmed, merged and deleted.
// POST /__sim/memory {fail_picture_adds: n} makes the next n picture adds
// fail, as a recorder whose disk is full does; {face: {state, detail}} sets
// face recognition's state; {profiles: [...]} adds profiles as they are given.
import type { Memory, MemoryProfile } from '../fixtures/memory.js';
import type { Json } from '../http.js';
import { failure, ok, type Reply, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';

export const MANAGE = 'system.settings.write';
export const MOST_PICTURES = 8;
const LIMITS = { name: 60, description: 600, notes: 1000 } as const;

export const profiles = (state: SimState): MemoryProfile[] => [...state.memory.people, ...state.memory.vehicles];
export const profileById = (state: SimState, id: string) => profiles(state).find((p) => p.id === id);
const listOf = (state: SimState, kind: MemoryProfile['kind']) => (kind === 'person' ? state.memory.people : state.memory.vehicles);

/** A profile as the recorder answers it: faces counted, the owner named, no picture bytes. */
export function profileView(state: SimState, p: MemoryProfile): Record<string, unknown> {
  const { pictures, ...rest } = p;
  return {
    ...rest,
    owner_name: p.owner_id ? profileById(state, p.owner_id)?.name : undefined,
    pictures: pictures.map(({ id, created_at, face }) => ({ id, created_at, face })),
    faces: pictures.filter((pic) => pic.face === 'ok').length,
  };
}

export function memoryView(state: SimState): Record<string, unknown> {
  const m: Memory = state.memory;
  return {
    people: m.people.map((p) => profileView(state, p)),
    vehicles: m.vehicles.map((p) => profileView(state, p)),
    notes: m.notes,
    instructions: m.instructions,
    face: m.face,
  };
}

const plateOk = (plate: string) => {
  const kept = plate.toUpperCase().replace(/[^A-Z0-9]/g, '').length;
  return kept >= 2 && kept <= 10;
};

/** Applies the text fields a body sets; a sentence when one is refused. */
function applyFields(state: SimState, profile: MemoryProfile, body: Json): string | null {
  for (const key of ['name', 'description', 'notes'] as const) {
    if (body[key] === undefined) continue;
    const text = typeof body[key] === 'string' ? body[key].trim() : null;
    if (text === null || Array.from(text).length > LIMITS[key]) return `${key} must be a text of at most ${LIMITS[key]} characters`;
    if (key === 'name' && !text) return 'a profile needs a name';
    profile[key] = text;
  }
  if (body.plate !== undefined && profile.kind === 'vehicle') {
    const plate = typeof body.plate === 'string' ? body.plate.trim() : '';
    if (plate && !plateOk(plate)) return 'a plate has 2 to 10 letters and digits';
    profile.plate = plate || undefined;
  }
  if (body.owner_id !== undefined && profile.kind === 'vehicle') {
    const owner = typeof body.owner_id === 'string' ? body.owner_id : '';
    if (owner && !state.memory.people.some((p) => p.id === owner)) return `no such person: ${owner}`;
    profile.owner_id = owner || undefined;
  }
  return null;
}

function merge(state: SimState, target: MemoryProfile, other: MemoryProfile): void {
  target.pictures.push(...other.pictures.splice(0, MOST_PICTURES - target.pictures.length));
  target.seen_count = (target.seen_count ?? 0) + (other.seen_count ?? 0);
  target.seen_days = (target.seen_days ?? 0) + (other.seen_days ?? 0);
  if ((other.last_seen_at ?? '') > (target.last_seen_at ?? '')) {
    target.last_seen_at = other.last_seen_at;
    target.last_seen_camera_id = other.last_seen_camera_id;
  }
  for (const i of state.memory.instructions) {
    const ids = i.profile_ids as string[];
    if (ids.includes(other.id)) i.profile_ids = [...new Set(ids.map((id) => (id === other.id ? target.id : id)))];
  }
  for (const v of state.memory.vehicles) if (v.owner_id === other.id) v.owner_id = target.id;
  remove(state, other);
}

function remove(state: SimState, profile: MemoryProfile): void {
  const list = listOf(state, profile.kind);
  list.splice(list.indexOf(profile), 1);
  for (const v of state.memory.vehicles) if (v.owner_id === profile.id) v.owner_id = undefined;
}

function found(state: SimState, id: string, handle: (p: MemoryProfile) => Reply): Reply {
  const profile = profileById(state, id);
  return profile ? handle(profile) : failure(404, `no such profile: ${id}`);
}

export default function memory(r: Router): void {
  r.get('/v1/ai/memory', ({ state }) => ok(memoryView(state)), MANAGE);

  r.post(
    '/v1/ai/memory/profiles',
    ({ state, body }) => {
      const kind = body?.kind;
      if (kind !== 'person' && kind !== 'vehicle') return failure(400, 'kind must be person or vehicle');
      const profile: MemoryProfile = { id: newId(state, kind === 'person' ? 'p' : 'v'), kind, name: '', pictures: [] };
      const refused = applyFields(state, profile, { name: '', ...body });
      if (refused) return failure(400, refused);
      listOf(state, kind).push(profile);
      return ok(profileView(state, profile));
    },
    MANAGE,
  );

  r.patch(
    '/v1/ai/memory/profiles/:id',
    ({ state, params, body }) =>
      found(state, params.id, (profile) => {
        const renamed = typeof body?.name === 'string' && body.name.trim() !== profile.name;
        const refused = applyFields(state, profile, body ?? {});
        if (refused) return failure(400, refused);
        // Naming a profile the assistant made confirms it.
        if (renamed) profile.trust = undefined;
        return ok(profileView(state, profile));
      }),
    MANAGE,
  );

  r.delete(
    '/v1/ai/memory/profiles/:id',
    ({ state, params }) =>
      found(state, params.id, (profile) => {
        remove(state, profile);
        const named = state.memory.instructions.filter((i) => (i.profile_ids as string[]).includes(profile.id));
        state.memory.instructions = state.memory.instructions.filter((i) => !named.includes(i));
        return ok({ deleted_instructions: named.map((i) => i.id) });
      }),
    MANAGE,
  );

  r.post(
    '/v1/ai/memory/profiles/:id/confirm',
    ({ state, params }) =>
      found(state, params.id, (profile) => {
        profile.trust = undefined;
        return ok(profileView(state, profile));
      }),
    MANAGE,
  );

  r.post(
    '/v1/ai/memory/profiles/:id/merge',
    ({ state, params, body }) =>
      found(state, params.id, (target) => {
        const other = typeof body?.other_id === 'string' ? profileById(state, body.other_id) : undefined;
        if (!other || other === target) return failure(404, `no such profile: ${String(body?.other_id)}`);
        if (other.kind !== target.kind) return failure(400, 'only profiles of the same kind can be merged');
        merge(state, target, other);
        return ok(profileView(state, target));
      }),
    MANAGE,
  );

  r.control('POST', '/__sim/memory', ({ state, body }) => {
    state.memoryFailures = typeof body?.fail_picture_adds === 'number' ? body.fail_picture_adds : 0;
    if (body?.face && typeof body.face === 'object') state.memory.face = body.face as Memory['face'];
    if (Array.isArray(body?.profiles)) {
      for (const given of body.profiles as MemoryProfile[]) listOf(state, given.kind).push({ ...given, pictures: given.pictures ?? [] });
    }
    return ok({ memory: memoryView(state), fail_picture_adds: state.memoryFailures });
  });
}
