// Adding or changing a standing instruction: what to do, how often, who it is
// about and where. The recorder decides when it is due.
import { useState } from 'preact/hooks';
import type { AIMemory, MemoryInstruction, MemoryProfile } from '../core/api/ai';
import { useConsoleAccess } from '../core/state';
import { Button, ErrorNotice, Field, LimitedText, Modal, roomLeft, useToast } from '../kit';
import { FREQUENCIES, frequencyOf, INSTRUCTION_LIMIT, REMOVED_CAMERA, sameSet } from './memoryTexts';
import { isSuggested } from './profileRules';
import { useDialogAction } from './useDialogAction';

export interface InstructionDialogProps {
  instruction: MemoryInstruction | null;
  memory: Pick<AIMemory, 'people' | 'vehicles'>;
  cameras: readonly { id: string; name: string }[];
  onClose: () => void;
  onDone: () => void;
}

const toggled = (list: string[], id: string, on: boolean) => (on ? [...list, id] : list.filter((x) => x !== id));

export function whoHint(people: readonly MemoryProfile[], vehicles: readonly MemoryProfile[], ticked: readonly string[]): string {
  if (!people.length && !vehicles.length)
    return 'There are no confirmed people or vehicles in Memory yet, so it applies to anything that is detected.';
  const person = people.some((p) => ticked.includes(p.id));
  const vehicle = vehicles.some((v) => ticked.includes(v.id));
  if (person)
    return `It applies only when the person's face is recognised.${vehicle ? ' The vehicle does not count by itself: a vehicle never stands for its owner.' : ''}`;
  if (vehicle) return 'It applies when the vehicle is recognised, by its look or its plate.';
  return 'Nobody ticked: it applies to anything that is detected.';
}

export function whereHint(count: number): string {
  if (!count) return 'No camera ticked: it applies at every camera.';
  return `It applies at ${count === 1 ? '1 camera' : `${count} cameras`}.`;
}

export function InstructionDialog({ instruction, memory, cameras, onClose, onDone }: InstructionDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [text, setText] = useState(instruction?.text ?? '');
  const [repeat, setRepeat] = useState(instruction?.repeat ?? 'daily');
  const [profiles, setProfiles] = useState<string[]>(instruction?.profile_ids ?? []);
  const [cameraIds, setCameraIds] = useState<string[]>(instruction?.camera_ids ?? []);
  const people = memory.people.filter((p) => !isSuggested(p));
  const vehicles = memory.vehicles.filter((v) => !isSuggested(v));
  const removed = (instruction?.camera_ids ?? []).filter((id) => !cameras.some((c) => c.id === id));
  const places = [...cameras, ...removed.map((id) => ({ id, name: REMOVED_CAMERA }))];
  const ready = text.trim() !== '';

  const { busy, failure, submit } = useDialogAction(
    async () => {
      if (instruction) {
        const change: Record<string, unknown> = {};
        if (text.trim() !== (instruction.text ?? '')) change.text = text.trim();
        if (repeat !== instruction.repeat) change.repeat = repeat;
        if (!sameSet(profiles, instruction.profile_ids)) change.profile_ids = profiles;
        if (!sameSet(cameraIds, instruction.camera_ids)) change.camera_ids = cameraIds;
        if (Object.keys(change).length) await api.patchAIInstruction(instruction.id, change);
        toast('Instruction saved');
      } else {
        await api.createAIInstruction({ text: text.trim(), repeat, profile_ids: profiles, camera_ids: cameraIds });
        toast('Instruction added');
      }
    },
    onDone,
    onClose,
  );
  const save = () => ready && submit();

  const ticks = (legend: string, items: readonly { id: string; name?: string }[], chosen: string[], set: (next: string[]) => void) => (
    <fieldset class="memory-ticks">
      <legend>{legend}</legend>
      {items.map((item) => (
        <label class="check" key={item.id}>
          <input type="checkbox" checked={chosen.includes(item.id)} onChange={(e) => set(toggled(chosen, item.id, e.currentTarget.checked))} />
          {item.name}
        </label>
      ))}
    </fieldset>
  );

  return (
    <Modal
      size="wide"
      title={instruction ? 'Edit instruction' : 'Add instruction'}
      description="Something the assistant does by itself whenever it applies. The recorder decides when it is due; the assistant only carries it out."
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={!ready}>
            {instruction ? 'Save' : 'Add instruction'}
          </Button>
        </>
      }
    >
      <Field label="What to do" hint={`For example: “Welcome the family home.” ${roomLeft(text, INSTRUCTION_LIMIT)} characters left.`}>
        {(id) => (
          <LimitedText id={id} class="input" multiline rows={3} limit={INSTRUCTION_LIMIT} value={text} onChange={setText} />
        )}
      </Field>
      <Field label="How often" hint={frequencyOf(repeat)?.hint}>
        {(id) => (
          <select id={id} class="input" value={repeat} onChange={(e) => setRepeat(e.currentTarget.value)}>
            {FREQUENCIES.map((f) => (
              <option key={f.value} value={f.value}>
                {f.label}
              </option>
            ))}
          </select>
        )}
      </Field>
      <div class="memory-group">
        <h3>Who it is about</h3>
        {people.length > 0 && ticks('People', people, profiles, setProfiles)}
        {vehicles.length > 0 && ticks('Vehicles', vehicles, profiles, setProfiles)}
        <p class="field-hint">{whoHint(people, vehicles, profiles)}</p>
      </div>
      <div class="memory-group">
        <h3>Where</h3>
        {ticks('Cameras', places, cameraIds, setCameraIds)}
        <p class="field-hint">{whereHint(cameraIds.length)}</p>
      </div>
      {instruction?.last_done_at && <p class="field-hint">Saving does not make it due again. Use “Make it due again” in the list for that.</p>}
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}
