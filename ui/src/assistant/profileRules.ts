// How the people and vehicles the assistant knows read, and the rules their
// dialogs and uploads check: plates, pictures, merging and how often Memory
// is read again. Nothing here asks the recorder.
import type { AIMemory, MemoryInstruction, MemoryPicture, MemoryProfile } from '../core/api/ai';
import { dateTimeLabel } from '../kit';
import { own } from '../core/own';

export const NAME_LIMIT = 60;
export const DESCRIPTION_LIMIT = 600;
export const PROFILE_NOTES_LIMIT = 1000;
/** The plate field takes this much; the plate itself is checked on its letters and digits. */
export const PLATE_FIELD_LIMIT = 20;
export const MOST_PICTURES = 8;
/** 10 MiB: the recorder keeps no larger picture. */
export const MAX_PICTURE_BYTES = 10_485_760;
export const PICTURE_WIDTH = 256;

// Reading Memory often only pays while a face is about to land on file.
export const POLL_BUSY_MS = 5_000;
export const POLL_IDLE_MS = 30_000;

export const REMOVED_CAMERA_PHRASE = 'a camera that was removed';
export const PLATE_ERROR = 'A plate has 2 to 10 letters and digits.';

export type ProfileKind = 'person' | 'vehicle';

export const isSuggested = (profile: MemoryProfile) => profile.trust === 'suggested';
export const kindOf = (profile: MemoryProfile): ProfileKind => (profile.kind === 'vehicle' ? 'vehicle' : 'person');
export const nameOf = (profile: MemoryProfile) => profile.name ?? '';

/** Blank, or 2 to 10 letters and digits once upper-cased and stripped of everything else. */
export function plateValid(text: string): boolean {
  if (text.trim() === '') return true;
  const kept = text.toUpperCase().replace(/[^A-Z0-9]/g, '').length;
  return kept >= 2 && kept <= 10;
}

/** Why a chosen file can't be a profile picture, or null when it can be sent. */
export function pictureProblem(file: { type: string; size: number }): string | null {
  if (file.type !== 'image/jpeg' && file.type !== 'image/png') return 'Use a JPEG or PNG picture.';
  if (file.size > MAX_PICTURE_BYTES) return 'The picture is too large. Use one under 10 MB.';
  return null;
}

/**
 * Which profile stays: a suggested profile folds into the one it really is;
 * a confirmed profile takes in the one chosen.
 */
export function mergeRoles(profile: MemoryProfile, chosen: MemoryProfile): { target: MemoryProfile; source: MemoryProfile } {
  return isSuggested(profile) ? { target: chosen, source: profile } : { target: profile, source: chosen };
}

/** "1 picture", "3 pictures". */
export const countOf = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

export function facesOnFile(n: number): string {
  if (n <= 0) return 'no face on file';
  return n === 1 ? '1 face on file' : `${n} faces on file`;
}

export function personFacts(person: MemoryProfile, vehicles: readonly MemoryProfile[]): string {
  const facts = [
    person.pictures.length ? `${countOf(person.pictures.length, 'picture')}, ${facesOnFile(person.faces)}` : 'No picture yet, so not recognised by face',
  ];
  if (vehicles.length) facts.push(`${vehicles.length === 1 ? 'Vehicle' : 'Vehicles'}: ${vehicles.map(nameOf).join(', ')}`);
  return facts.join(' · ');
}

export function vehicleFacts(vehicle: MemoryProfile): string {
  const facts: string[] = [];
  if (vehicle.owner_name) facts.push(`Belongs to ${vehicle.owner_name}`);
  facts.push(vehicle.pictures.length ? countOf(vehicle.pictures.length, 'picture') : 'No picture yet');
  return facts.join(' · ');
}

/** "Seen 3 times on 2 days, last Nov 14, 08:05 at Gate", or null when never seen. */
export function sightings(profile: MemoryProfile, cameraName: (id: string) => string | undefined): string | null {
  if (profile.seen_count <= 0) return null;
  let text = `Seen ${countOf(profile.seen_count, 'time')} on ${countOf(profile.seen_days, 'day')}`;
  if (profile.last_seen_at) {
    text += `, last ${dateTimeLabel(profile.last_seen_at)}`;
    if (profile.last_seen_camera_id) text += ` at ${cameraName(profile.last_seen_camera_id) ?? REMOVED_CAMERA_PHRASE}`;
  }
  return text;
}

const FACE_LABELS: Record<string, string> = {
  ok: 'Face on file',
  no_face: 'No face found in this picture',
  pending: 'Waiting for face recognition',
};

export const faceLabel = (picture: MemoryPicture): string | null => (picture.face ? (own(FACE_LABELS, picture.face) ?? null) : null);

/** Every 5 s while a face is about to be put on file, else every 30 s. */
export function memoryPollMs(memory: AIMemory | undefined): number {
  const state = memory?.face.state;
  if (state === 'starting') return POLL_BUSY_MS;
  if (state === 'ready' && memory!.people.some((p) => p.pictures.some((pic) => pic.face === 'pending'))) return POLL_BUSY_MS;
  return POLL_IDLE_MS;
}

/** What deleting a profile takes with it, in a sentence. */
export function deleteProfileText(profile: MemoryProfile): string {
  let text = `The assistant will no longer know ${nameOf(profile)}. `;
  const n = profile.pictures.length;
  if (n) {
    text += n === 1 ? 'The picture is' : `All ${n} pictures are`;
    text += ' deleted from this recorder';
    if (kindOf(profile) === 'person' && profile.faces > 0) text += ', and with them the face on file';
    text += '. ';
  }
  return text + 'This cannot be undone.';
}

/** The standing instructions that name a profile go with it. */
export const instructionsNaming = (profile: MemoryProfile, instructions: readonly MemoryInstruction[]) =>
  instructions.filter((i) => i.profile_ids.includes(profile.id));

export function namingInstructionsText(profile: MemoryProfile, count: number): string {
  const lead = count === 1 ? 'This standing instruction names' : `These ${count} standing instructions name`;
  return `${lead} ${nameOf(profile)} and ${count === 1 ? 'is' : 'are'} deleted too:`;
}

export function deletedToast(profile: MemoryProfile, deletedInstructions: number): string {
  if (!deletedInstructions) return `${nameOf(profile)} deleted`;
  const with_ = kindOf(profile) === 'person' ? 'them' : 'it';
  return `${nameOf(profile)} deleted, and ${countOf(deletedInstructions, 'standing instruction')} with ${with_}`;
}

export function removePictureText(profile: MemoryProfile, picture: MemoryPicture): string {
  const face = kindOf(profile) === 'person' && picture.face === 'ok' ? `, and with it one of the faces ${nameOf(profile)} is recognised by` : '';
  return `The picture is deleted from this recorder${face}. This cannot be undone.`;
}

export function uploadedToast(face: string | undefined, name: string): string {
  if (face === 'ok') return `Picture added. ${name}'s face is on file.`;
  if (face === 'pending') return 'Picture added. Its face is put on file once face recognition is running.';
  return 'Picture added';
}

/** A choice's label: suggested profiles are marked. */
export const choiceLabel = (profile: MemoryProfile) => `${nameOf(profile)}${isSuggested(profile) ? ' (not confirmed)' : ''}`;

/** The fields an edit changed, compared trimmed against what is stored (none stored reads as empty). */
export function changedFields(stored: Record<string, string | undefined>, typed: Record<string, string>): Record<string, string> {
  const change: Record<string, string> = {};
  for (const [key, value] of Object.entries(typed)) if (value.trim() !== (stored[key] ?? '')) change[key] = value.trim();
  return change;
}
