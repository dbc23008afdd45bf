import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { AIMemory, MemoryProfile } from '../core/api/ai';
import { loadCore } from '../core/testing';
import { ToastProvider } from '../kit';
import { MovePictureDialog } from './MovePictureDialog';
import { ProfileDialog } from './ProfileDialog';
import {
  deletedToast,
  deleteProfileText,
  memoryPollMs,
  mergeRoles,
  personFacts,
  pictureProblem,
  plateValid,
  sightings,
  vehicleFacts,
} from './profileRules';

const api = {
  createAIProfile: vi.fn(async (body: Record<string, unknown>) => ({ ...profile('new', String(body.name)) })),
  patchAIProfile: vi.fn(async () => profile('x', 'x')),
  moveAIProfilePicture: vi.fn(async () => ({})),
  aiProfilePicture: vi.fn(() => new Promise<Blob>(() => {})),
};
vi.mock('../core/state', () => ({ useConsoleAccess: () => ({ api }) }));

beforeAll(loadCore);

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

function profile(id: string, name: string, more: Partial<MemoryProfile> = {}): MemoryProfile {
  return { id, name, kind: 'person', pictures: [], faces: 0, trust: 'confirmed', seen_count: 0, seen_days: 0, ...more };
}
const pictures = (n: number, face = 'ok') => Array.from({ length: n }, (_, i) => ({ id: `pic${i}`, face }));

describe('profile rules', () => {
  it.each([
    ['', true],
    ['   ', true],
    ['ab-12 cd', true],
    [' b-x 9 ', true],
    ['a', false],
    ['a-', false],
    ['abcdefghijk', false],
    ['abcdefghij', true],
    ['ä-ö', false],
  ])('plate %j valid: %s', (plate, valid) => expect(plateValid(plate)).toBe(valid));

  it.each([
    [{ type: 'image/png', size: 12 * 1024 * 1024 }, 'The picture is too large. Use one under 10 MB.'],
    [{ type: 'image/jpeg', size: 10_485_761 }, 'The picture is too large. Use one under 10 MB.'],
    [{ type: 'image/jpeg', size: 10_485_760 }, null],
    [{ type: 'image/png', size: 1 }, null],
    [{ type: 'image/gif', size: 1 }, 'Use a JPEG or PNG picture.'],
    [{ type: '', size: 1 }, 'Use a JPEG or PNG picture.'],
  ])('picture %j', (file, problem) => expect(pictureProblem(file)).toBe(problem));

  it('keeps the chosen profile when a suggested one is merged, and the confirmed one otherwise', () => {
    const noticed = profile('s', 'Visitor', { trust: 'suggested' });
    const ann = profile('a', 'Ann');
    const bob = profile('b', 'Bob');
    expect(mergeRoles(noticed, ann)).toEqual({ target: ann, source: noticed });
    expect(mergeRoles(ann, noticed)).toEqual({ target: ann, source: noticed });
    expect(mergeRoles(ann, bob)).toEqual({ target: ann, source: bob });
  });

  const memory = (state: string, people: MemoryProfile[] = []): AIMemory => ({ notes: [], people, vehicles: [], instructions: [], face: { state } });
  it.each([
    [undefined, 30_000],
    [memory('starting'), 5_000],
    [memory('ready'), 30_000],
    [memory('ready', [profile('a', 'Ann', { pictures: pictures(1, 'pending') })]), 5_000],
    [memory('not_installed', [profile('a', 'Ann', { pictures: pictures(1, 'pending') })]), 30_000],
  ])('polls %#', (m, ms) => expect(memoryPollMs(m)).toBe(ms));

  it('writes facts, sightings and what a deletion takes with it', () => {
    const ann = profile('a', 'Ann', { pictures: pictures(2), faces: 1, seen_count: 1, seen_days: 1, last_seen_at: '2024-11-14T07:05:00Z', last_seen_camera_id: 'gone' });
    const van = profile('v', 'Van', { kind: 'vehicle', owner_name: 'Ann', pictures: pictures(1, '') });
    expect(personFacts(ann, [van])).toBe('2 pictures, 1 face on file · Vehicle: Van');
    expect(personFacts(profile('b', 'Bob'), [van, van])).toBe('No picture yet, so not recognised by face · Vehicles: Van, Van');
    expect(vehicleFacts(van)).toBe('Belongs to Ann · 1 picture');
    expect(sightings(ann, () => undefined)).toBe('Seen 1 time on 1 day, last Nov 14, 02:05 at a camera that was removed');
    expect(sightings(profile('b', 'Bob'), () => 'Gate')).toBeNull();
    expect(deleteProfileText(ann)).toBe(
      'The assistant will no longer know Ann. All 2 pictures are deleted from this recorder, and with them the face on file. This cannot be undone.',
    );
    expect(deleteProfileText(van)).toBe('The assistant will no longer know Van. The picture is deleted from this recorder. This cannot be undone.');
    expect([deletedToast(ann, 0), deletedToast(ann, 2), deletedToast(van, 1)]).toEqual([
      'Ann deleted',
      'Ann deleted, and 2 standing instructions with them',
      'Van deleted, and 1 standing instruction with it',
    ]);
  });
});

describe('profile dialogs', () => {
  const show = (ui: preact.JSX.Element) => render(<ToastProvider>{ui}</ToastProvider>);

  it('refuses a one-letter plate and sends a valid one as typed, trimmed', async () => {
    show(<ProfileDialog kind="vehicle" profile={null} confirmedPeople={[profile('a', 'Ann')]} onClose={() => {}} onDone={() => {}} />);
    fireEvent.input(screen.getByLabelText('Name'), { target: { value: 'Red car' } });
    fireEvent.input(screen.getByLabelText('Plate'), { target: { value: 'b' } });
    expect(screen.getByText('A plate has 2 to 10 letters and digits.')).toBeTruthy();
    expect(screen.getByRole<HTMLButtonElement>('button', { name: 'Add vehicle' }).disabled).toBe(true);
    fireEvent.input(screen.getByLabelText('Plate'), { target: { value: ' b-x 9 ' } });
    fireEvent.change(screen.getByLabelText('Whose it is'), { target: { value: 'a' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add vehicle' }));
    await waitFor(() => expect(api.createAIProfile).toHaveBeenCalled());
    expect(api.createAIProfile).toHaveBeenCalledWith({ kind: 'vehicle', name: 'Red car', description: '', notes: '', plate: 'b-x 9', owner_id: 'a' });
  });

  it('patches only what changed, and nothing when nothing did', async () => {
    const van = profile('v', 'Van', { kind: 'vehicle', plate: 'AB12', owner_id: 'a' });
    const { unmount } = show(<ProfileDialog kind="vehicle" profile={van} confirmedPeople={[profile('a', 'Ann')]} onClose={() => {}} onDone={() => {}} />);
    fireEvent.input(screen.getByLabelText('Name'), { target: { value: ' Van ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(screen.getByText('Van saved')).toBeTruthy());
    expect(api.patchAIProfile).not.toHaveBeenCalled();
    unmount();
    show(<ProfileDialog kind="vehicle" profile={van} confirmedPeople={[profile('a', 'Ann')]} onClose={() => {}} onDone={() => {}} />);
    fireEvent.change(screen.getByLabelText('Whose it is'), { target: { value: '' } });
    fireEvent.input(screen.getByLabelText('Notes'), { target: { value: 'Parks outside. ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(api.patchAIProfile).toHaveBeenCalledWith('v', { owner_id: '', notes: 'Parks outside.' }));
  });

  it('a failed move to a new person, tried again with the same name, makes that person once', async () => {
    api.moveAIProfilePicture.mockRejectedValueOnce(new Error('the recorder is busy'));
    const onDone = vi.fn();
    const ann = profile('a', 'Ann', { pictures: pictures(1) });
    show(<MovePictureDialog profile={ann} picture={ann.pictures[0]} others={[profile('s', 'Visitor', { trust: 'suggested' })]} onClose={() => {}} onDone={onDone} />);
    expect(screen.getByRole('option', { name: 'Visitor (not confirmed)' })).toBeTruthy();
    fireEvent.change(screen.getByLabelText('Move to'), { target: { value: '__new__' } });
    fireEvent.input(screen.getByLabelText('Name'), { target: { value: 'Carol' } });
    fireEvent.click(screen.getByRole('button', { name: 'Move picture' }));
    await waitFor(() => expect(screen.getByText(/the recorder is busy/)).toBeTruthy());
    expect(onDone).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('button', { name: 'Move picture' }));
    await waitFor(() => expect(api.moveAIProfilePicture).toHaveBeenCalledTimes(2));
    expect(api.createAIProfile).toHaveBeenCalledTimes(1);
    expect(api.moveAIProfilePicture).toHaveBeenLastCalledWith('pic0', 'new');
  });
});
