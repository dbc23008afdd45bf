// The assistant's Memory: its people and vehicles, new profiles, and
// pictures kept from events. POST /__sim/memory {fail_picture_adds: n} makes
// the next n picture adds fail, as a recorder whose disk is full does.
import type { MemoryProfile } from '../fixtures/memory.js';
import { failure, ok, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';

const MANAGE = 'system.settings.write';

const profiles = (state: SimState): MemoryProfile[] => [...state.memory.people, ...state.memory.vehicles];

export default function memory(r: Router): void {
  r.get('/v1/ai/memory', ({ state }) => ok({ ...state.memory, instructions: [] }), MANAGE);

  r.post(
    '/v1/ai/memory/profiles',
    ({ state, body }) => {
      const kind = body?.kind;
      const name = typeof body?.name === 'string' ? body.name.trim() : '';
      if (kind !== 'person' && kind !== 'vehicle') return failure(400, 'kind must be person or vehicle');
      if (!name) return failure(400, 'a profile needs a name');
      const profile: MemoryProfile = { id: newId(state, kind === 'person' ? 'p' : 'v'), kind, name, pictures: [] };
      (kind === 'person' ? state.memory.people : state.memory.vehicles).push(profile);
      return ok(profile);
    },
    MANAGE,
  );

  r.post(
    '/v1/ai/memory/profiles/:id/pictures',
    ({ state, params, body }) => {
      const profile = profiles(state).find((p) => p.id === params.id);
      if (!profile) return failure(404, `no such profile: ${params.id}`);
      if (state.memoryFailures > 0) {
        state.memoryFailures--;
        return failure(507, 'the picture could not be stored');
      }
      const eventId = typeof body?.event_id === 'string' ? body.event_id : null;
      if (!eventId || !state.events.some((e) => e.id === eventId)) return failure(404, `no such event: ${eventId}`);
      const face = typeof body?.face === 'number' ? body.face : null;
      profile.pictures.push({ id: newId(state, 'pic'), event_id: eventId, face });
      return ok({ profile_id: profile.id, face: profile.kind === 'person' ? 'pending' : 'none' });
    },
    MANAGE,
  );

  r.control('POST', '/__sim/memory', ({ state, body }) => {
    state.memoryFailures = typeof body?.fail_picture_adds === 'number' ? body.fail_picture_adds : 0;
    return ok({ memory: state.memory, fail_picture_adds: state.memoryFailures });
  });
}
