// How notes and standing instructions read: who wrote a note, when an
// instruction applies, and the choices and limits of their dialogs.
import type { AIMemory, MemoryInstruction, MemoryNote } from '../core/api/ai';

export const NOTE_LIMIT = 400;
export const INSTRUCTION_LIMIT = 600;
export const REMOVED_CAMERA = 'Removed camera';

export const FREQUENCIES = [
  { value: 'each_time', label: 'Each time', hint: 'Every time it applies.' },
  { value: 'hourly', label: 'At most hourly', hint: 'When it applies, but not again within an hour.' },
  { value: 'daily', label: 'Once a day', hint: 'The first time it applies each day.' },
  { value: 'once', label: 'Once', hint: 'The first time it applies, then never again until you make it due.' },
] as const;

export const frequencyOf = (repeat: string | undefined) => FREQUENCIES.find((f) => f.value === repeat);

/** What is left of a limit counted in code points, as the counters show it. */
export function noteSource(note: MemoryNote): string {
  if (note.source === 'assistant') return 'Learned by the assistant';
  const by = note.written_by;
  if (by?.kind === 'ai') return by.on_behalf_of ? `Told to the assistant by ${by.on_behalf_of}` : 'Told to the assistant';
  return by?.name ? `Written by ${by.name}` : 'Written by a person';
}

/** "A", "A and B", "A, B and C". */
export function englishList(names: readonly string[]): string {
  if (names.length < 2) return names.join('');
  return `${names.slice(0, -1).join(', ')} and ${names.at(-1)}`;
}

export function instructionWhen(instruction: MemoryInstruction, memory: Pick<AIMemory, 'people' | 'vehicles'>, cameraName: (id: string) => string): string {
  const place = instruction.camera_ids.length ? `at ${englishList(instruction.camera_ids.map(cameraName))}` : 'at any camera';
  if (!instruction.profile_ids.length) return `When something is detected ${place}`;
  const people = memory.people.filter((p) => instruction.profile_ids.includes(p.id));
  const vehicles = memory.vehicles.filter((v) => instruction.profile_ids.includes(v.id));
  // A vehicle never stands for its owner: with a person named, only persons count.
  const named = people.length ? people : vehicles;
  if (!named.length) return 'Never: the people or vehicles it named are gone';
  const names = named.map((p) => p.name ?? '');
  return `When ${englishList(names)} ${names.length === 1 ? 'is' : 'are'} recognised ${place}`;
}

export interface NotePlace {
  cameraId: string;
  title: string;
  notes: MemoryNote[];
}

/** The whole site first, then the cameras by name; notes keep their order. */
export function notesByPlace(notes: readonly MemoryNote[], cameraName: (id: string) => string): NotePlace[] {
  const places = new Map<string, NotePlace>();
  for (const note of notes) {
    const cameraId = note.camera_id ?? '';
    const place = places.get(cameraId) ?? { cameraId, title: cameraId ? cameraName(cameraId) : 'The whole site', notes: [] };
    place.notes.push(note);
    places.set(cameraId, place);
  }
  const site = places.get('');
  const cameras = [...places.values()].filter((p) => p.cameraId).sort((a, b) => a.title.localeCompare(b.title));
  return site ? [site, ...cameras] : cameras;
}

export function sameSet(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((x) => b.includes(x));
}
