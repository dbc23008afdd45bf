import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { MemoryInstruction, MemoryNote, MemoryProfile } from '../core/api/ai';
import { ToastProvider } from '../kit';
import { whereHint, whoHint } from './InstructionDialog';
import { englishList, instructionWhen, noteSource, notesByPlace, REMOVED_CAMERA } from './memoryTexts';
import { NoteDialog } from './NoteDialog';

const api = { patchAINote: vi.fn(async () => ({})), createAINote: vi.fn(async () => ({})) };
vi.mock('../core/state', () => ({ useConsoleAccess: () => ({ api }) }));

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

const profile = (id: string, name: string): MemoryProfile => ({ id, name, pictures: [], faces: 0, trust: 'confirmed', seen_count: 0, seen_days: 0 });
const memory = { people: [profile('p1', 'Ann'), profile('p2', 'Bob')], vehicles: [profile('v1', 'Ann’s car')] };
const names: Record<string, string> = { g: 'Gate', d: 'Door', y: 'Yard' };
const cameraName = (id: string) => names[id] ?? REMOVED_CAMERA;

describe('note and instruction texts', () => {
  it.each([
    [{ source: 'assistant', written_by: { name: 'Ann' } }, 'Learned by the assistant'],
    [{ written_by: { kind: 'ai', on_behalf_of: 'Ann' } }, 'Told to the assistant by Ann'],
    [{ written_by: { kind: 'ai' } }, 'Told to the assistant'],
    [{ written_by: { kind: 'person', name: 'Bob' } }, 'Written by Bob'],
    [{}, 'Written by a person'],
  ])('noteSource %#', (note, text) => expect(noteSource({ id: 'n', ...note })).toBe(text));

  it.each([[[], ''], [['A'], 'A'], [['A', 'B'], 'A and B'], [['A', 'B', 'C'], 'A, B and C']])('englishList %j', (list, text) =>
    expect(englishList(list)).toBe(text),
  );

  const rule = (profile_ids: string[], camera_ids: string[]): MemoryInstruction => ({ id: 'i', profile_ids, camera_ids });
  it.each([
    [rule([], []), 'When something is detected at any camera'],
    [rule([], ['g', 'x', 'd']), 'When something is detected at Gate, Removed camera and Door'],
    [rule(['p1', 'v1'], ['g']), 'When Ann is recognised at Gate'],
    [rule(['p1', 'p2'], []), 'When Ann and Bob are recognised at any camera'],
    [rule(['v1'], []), 'When Ann’s car is recognised at any camera'],
    [rule(['gone1', 'gone2'], ['g']), 'Never: the people or vehicles it named are gone'],
  ])('instructionWhen %#', (instruction, text) => expect(instructionWhen(instruction, memory, cameraName)).toBe(text));

  it.each([
    [[], 'Nobody ticked: it applies to anything that is detected.'],
    [['p1'], "It applies only when the person's face is recognised."],
    [['p1', 'v1'], "It applies only when the person's face is recognised. The vehicle does not count by itself: a vehicle never stands for its owner."],
    [['v1'], 'It applies when the vehicle is recognised, by its look or its plate.'],
  ])('who hint %j', (ticked, text) => expect(whoHint(memory.people, memory.vehicles, ticked)).toBe(text));

  it('hints for an empty Memory and for the cameras ticked', () => {
    expect(whoHint([], [], [])).toMatch(/^There are no confirmed people or vehicles/);
    expect([0, 1, 3].map(whereHint)).toEqual(['No camera ticked: it applies at every camera.', 'It applies at 1 camera.', 'It applies at 3 cameras.']);
  });

  it('lists the whole site first, then the cameras by name, a removed camera under its own card', () => {
    const notes: MemoryNote[] = [
      { id: '1', camera_id: 'y' },
      { id: '2', camera_id: 'x' },
      { id: '3' },
      { id: '4', camera_id: 'd' },
      { id: '5', camera_id: 'y' },
    ];
    expect(notesByPlace(notes, cameraName).map((p) => [p.title, p.notes.map((n) => n.id)])).toEqual([
      ['The whole site', ['3']],
      ['Door', ['4']],
      [REMOVED_CAMERA, ['2']],
      ['Yard', ['1', '5']],
    ]);
  });
});

describe('NoteDialog', () => {
  const open = (note: MemoryNote | null) => {
    const onDone = vi.fn();
    const onClose = vi.fn();
    render(
      <ToastProvider>
        <NoteDialog note={note} cameras={[{ id: 'g', name: 'Gate' }]} onClose={onClose} onDone={onDone} />
      </ToastProvider>,
    );
    return { onDone, onClose };
  };

  it('counts characters as people see them', () => {
    open(null);
    fireEvent.input(screen.getByLabelText('What to remember'), { target: { value: '😀'.repeat(10) } });
    expect(screen.getByText(/390 characters left\./)).toBeTruthy();
  });

  it('offers a removed camera as the current place, and an unchanged save sends nothing but still closes', async () => {
    const { onClose } = open({ id: 'n1', text: 'Bins on Tuesday', camera_id: 'x' });
    const about = screen.getByLabelText('About') as HTMLSelectElement;
    expect(about.selectedOptions[0].textContent).toBe(REMOVED_CAMERA);
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(api.patchAINote).not.toHaveBeenCalled();
    expect(screen.getByText('Note saved')).toBeTruthy();
  });

  it('sends only what changed', async () => {
    const { onClose } = open({ id: 'n1', text: 'Bins', camera_id: '' });
    fireEvent.input(screen.getByLabelText('What to remember'), { target: { value: '  Bins on Tuesday ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(api.patchAINote).toHaveBeenCalledWith('n1', { text: 'Bins on Tuesday' });
  });
});
