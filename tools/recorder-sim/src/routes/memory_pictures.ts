// Pictures of the people and vehicles in the assistant's Memory: uploaded
// (JPEG or PNG, at most 10 MiB) or kept from an event, read back, removed
// and moved to another profile. A profile keeps at most 8.
import type { MemoryPicture, MemoryProfile } from '../fixtures/memory.js';
import { failure, ok, type Reply, type Router } from '../router.js';
import { newId, type SimState } from '../state.js';
import { MANAGE, MOST_PICTURES, profileById, profiles } from './memory.js';

const MAX_UPLOAD_BYTES = 10_485_760;
const PICTURE_TYPES = ['image/jpeg', 'image/png'];
// A 1×1 grey PNG for pictures kept from events, which have no bytes of their own here.
const PLACEHOLDER = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgABSK+kcQAAAABJRU5ErkJggg==',
  'base64',
);

const pictureView = ({ id, created_at, face }: MemoryPicture) => ({ id, created_at, face });

function owning(state: SimState, pictureId: string): { profile: MemoryProfile; picture: MemoryPicture } | null {
  for (const profile of profiles(state)) {
    const picture = profile.pictures.find((p) => p.id === pictureId);
    if (picture) return { profile, picture };
  }
  return null;
}

/** A person's face goes on file at once while recognition runs, else once it does. */
const uploadedFace = (state: SimState, profile: MemoryProfile) =>
  profile.kind !== 'person' ? '' : state.memory.face.state === 'ready' ? 'ok' : 'pending';

function addPicture(state: SimState, profile: MemoryProfile, picture: Omit<MemoryPicture, 'id' | 'created_at'>): MemoryPicture {
  const added = { id: newId(state, 'pic'), created_at: new Date().toISOString(), ...picture };
  profile.pictures.push(added);
  return added;
}

export default function memoryPictures(r: Router): void {
  r.post(
    '/v1/ai/memory/profiles/:id/pictures',
    ({ state, params, body, req }): Reply => {
      const profile = profileById(state, params.id);
      if (!profile) return failure(404, `no such profile: ${params.id}`);
      if (profile.pictures.length >= MOST_PICTURES) return failure(409, `a profile keeps at most ${MOST_PICTURES} pictures`);
      if (state.memoryFailures > 0) {
        state.memoryFailures--;
        return failure(507, 'the picture could not be stored');
      }
      const type = (req.headers['content-type'] ?? '').split(';')[0].trim();
      if (type.startsWith('image/')) {
        if (!PICTURE_TYPES.includes(type)) return failure(415, 'a picture is a JPEG or PNG');
        if (req.body.length > MAX_UPLOAD_BYTES) return failure(413, 'the picture is larger than 10 MB');
        const added = addPicture(state, profile, { face: uploadedFace(state, profile), bytes: req.body, type });
        return ok({ profile_id: profile.id, ...pictureView(added) });
      }
      const eventId = typeof body?.event_id === 'string' ? body.event_id : null;
      if (!eventId || !state.events.some((e) => e.id === eventId)) return failure(404, `no such event: ${eventId}`);
      const faceIndex = typeof body?.face === 'number' ? body.face : null;
      const added = addPicture(state, profile, { event_id: eventId, face_index: faceIndex, face: profile.kind === 'person' ? 'pending' : '' });
      return ok({ profile_id: profile.id, ...pictureView(added), face: profile.kind === 'person' ? 'pending' : 'none' });
    },
    MANAGE,
  );

  r.get(
    '/v1/ai/memory/pictures/:id',
    ({ state, params }) => {
      const found = owning(state, params.id);
      if (!found) return failure(404, `no such picture: ${params.id}`);
      const { bytes, type } = found.picture;
      return { body: bytes ?? PLACEHOLDER, headers: { 'content-type': bytes && type ? type : 'image/png' } };
    },
    MANAGE,
  );

  r.delete(
    '/v1/ai/memory/pictures/:id',
    ({ state, params }) => {
      const found = owning(state, params.id);
      if (!found) return failure(404, `no such picture: ${params.id}`);
      found.profile.pictures.splice(found.profile.pictures.indexOf(found.picture), 1);
      return ok({});
    },
    MANAGE,
  );

  r.post(
    '/v1/ai/memory/pictures/:id/move',
    ({ state, params, body }) => {
      const found = owning(state, params.id);
      if (!found) return failure(404, `no such picture: ${params.id}`);
      const target = typeof body?.profile_id === 'string' ? profileById(state, body.profile_id) : undefined;
      if (!target) return failure(404, `no such profile: ${String(body?.profile_id)}`);
      if (target.kind !== found.profile.kind) return failure(400, 'a picture moves only to a profile of the same kind');
      if (target.pictures.length >= MOST_PICTURES) return failure(409, `${target.name} already has ${MOST_PICTURES} pictures`);
      found.profile.pictures.splice(found.profile.pictures.indexOf(found.picture), 1);
      target.pictures.push(found.picture);
      return ok(pictureView(found.picture));
    },
    MANAGE,
  );
}
