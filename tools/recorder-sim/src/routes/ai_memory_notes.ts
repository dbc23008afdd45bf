// The assistant's notes and standing instructions. A note keeps who wrote it
// and when; an instruction is due until `POST /__sim/ai/instructions/<id>/done
// {note}` marks it done, and `clear_done` makes it due again.
import { failure, ok, type Router } from '../router.js';
import { newId } from '../state.js';
import type { MemoryEntry } from '../fixtures/memory.js';

const MANAGE = 'system.settings.write';
const REPEATS = ['each_time', 'hourly', 'daily', 'once'];

type Body = Record<string, unknown> | null | undefined;

const text = (body: Body, limit: number): string | null => {
  const t = typeof body?.text === 'string' ? body.text.trim() : '';
  return t && Array.from(t).length <= limit ? t : null;
};
const ids = (value: unknown): string[] | null => (Array.isArray(value) && value.every((v) => typeof v === 'string') ? value : null);

export default function aiMemoryNotes(r: Router): void {
  r.post(
    '/v1/ai/memory/notes',
    ({ state, body, user }) => {
      const t = text(body, 400);
      if (!t) return failure(400, 'a note needs a text of at most 400 characters');
      const note: MemoryEntry = {
        id: newId(state, 'n'),
        text: t,
        camera_id: typeof body?.camera_id === 'string' ? body.camera_id : '',
        source: 'person',
        written_by: { kind: 'person', name: user.display_name },
        updated_at: new Date().toISOString(),
      };
      state.memory.notes.push(note);
      return ok(note);
    },
    MANAGE,
  );
  r.patch(
    '/v1/ai/memory/notes/:id',
    ({ state, params, body }) => {
      const note = state.memory.notes.find((n) => n.id === params.id);
      if (!note) return failure(404, 'no such note');
      if (body?.text !== undefined) {
        const t = text(body, 400);
        if (!t) return failure(400, 'a note needs a text of at most 400 characters');
        note.text = t;
      }
      if (typeof body?.camera_id === 'string') note.camera_id = body.camera_id;
      note.updated_at = new Date().toISOString();
      return ok(note);
    },
    MANAGE,
  );
  r.delete(
    '/v1/ai/memory/notes/:id',
    ({ state, params }) => {
      const before = state.memory.notes.length;
      state.memory.notes = state.memory.notes.filter((n) => n.id !== params.id);
      return state.memory.notes.length < before ? ok({}) : failure(404, 'no such note');
    },
    MANAGE,
  );

  r.post(
    '/v1/ai/memory/instructions',
    ({ state, body }) => {
      const t = text(body, 600);
      if (!t) return failure(400, 'an instruction needs a text of at most 600 characters');
      const repeat = typeof body?.repeat === 'string' && REPEATS.includes(body.repeat) ? body.repeat : 'daily';
      const instruction: MemoryEntry = {
        id: newId(state, 'i'),
        text: t,
        repeat,
        profile_ids: ids(body?.profile_ids) ?? [],
        camera_ids: ids(body?.camera_ids) ?? [],
        due: true,
      };
      state.memory.instructions.push(instruction);
      return ok(instruction);
    },
    MANAGE,
  );
  r.patch(
    '/v1/ai/memory/instructions/:id',
    ({ state, params, body }) => {
      const found = state.memory.instructions.find((i) => i.id === params.id);
      if (!found) return failure(404, 'no such instruction');
      if (body?.text !== undefined) {
        const t = text(body, 600);
        if (!t) return failure(400, 'an instruction needs a text of at most 600 characters');
        found.text = t;
      }
      if (typeof body?.repeat === 'string') {
        if (!REPEATS.includes(body.repeat)) return failure(400, 'unknown repeat');
        found.repeat = body.repeat;
      }
      if (body?.profile_ids !== undefined) found.profile_ids = ids(body.profile_ids) ?? [];
      if (body?.camera_ids !== undefined) found.camera_ids = ids(body.camera_ids) ?? [];
      if (body?.clear_done === true) found.due = true;
      return ok(found);
    },
    MANAGE,
  );
  r.delete(
    '/v1/ai/memory/instructions/:id',
    ({ state, params }) => {
      const before = state.memory.instructions.length;
      state.memory.instructions = state.memory.instructions.filter((i) => i.id !== params.id);
      return state.memory.instructions.length < before ? ok({}) : failure(404, 'no such instruction');
    },
    MANAGE,
  );

  r.control('POST', '/__sim/ai/instructions/:id/done', ({ state, params, body }) => {
    const found = state.memory.instructions.find((i) => i.id === params.id);
    if (!found) return failure(404, 'no such instruction');
    found.due = false;
    found.last_done_at = new Date().toISOString();
    found.last_note = typeof (body as Body)?.note === 'string' ? (body as Body)!.note : undefined;
    return ok(found);
  });
}
