// Adding a person or vehicle, or editing one: name, look, notes, and for a
// vehicle its plate and whose it is. An edit sends only what changed.
import { useState } from 'preact/hooks';
import type { MemoryProfile } from '../core/api/ai';
import { useConsoleAccess } from '../core/state';
import { Button, ErrorNotice, Field, LimitedText, Modal, useToast } from '../kit';
import { useDialogAction } from './useDialogAction';
import {
  changedFields,
  DESCRIPTION_LIMIT,
  NAME_LIMIT,
  nameOf,
  PLATE_ERROR,
  PLATE_FIELD_LIMIT,
  plateValid,
  PROFILE_NOTES_LIMIT,
  type ProfileKind,
} from './profileRules';

export interface ProfileDialogProps {
  kind: ProfileKind;
  profile: MemoryProfile | null;
  confirmedPeople: readonly MemoryProfile[];
  onClose: () => void;
  onDone: () => void;
}

const TEXTS = {
  person: {
    add: 'Add person',
    nameHint: 'What the assistant calls them.',
    look: 'Who they are and what they look like',
  },
  vehicle: {
    add: 'Add vehicle',
    nameHint: 'What the assistant calls it, such as “the neighbour’s truck”.',
    look: 'What it looks like',
  },
};


export function ProfileDialog({ kind, profile, confirmedPeople, onClose, onDone }: ProfileDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const texts = TEXTS[kind];
  const [name, setName] = useState(profile?.name ?? '');
  const [description, setDescription] = useState(profile?.description ?? '');
  const [notes, setNotes] = useState(profile?.notes ?? '');
  const [plate, setPlate] = useState(profile?.plate ?? '');
  const [owner, setOwner] = useState(profile?.owner_id ?? '');
  const vehicle = kind === 'vehicle';
  const plateOk = plateValid(plate);
  const ready = name.trim() !== '' && plateOk;

  const { busy, failure, submit } = useDialogAction(
    async () => {
      const typedName = name.trim();
      if (profile) {
        const typed: Record<string, string> = { name, description, notes };
        if (vehicle) Object.assign(typed, { plate, owner_id: owner });
        const change = changedFields(profile as unknown as Record<string, string | undefined>, typed);
        if (Object.keys(change).length) await api.patchAIProfile(profile.id, change);
        toast(`${typedName} saved`);
      } else {
        const body: Record<string, string> = { kind, name: typedName, description: description.trim(), notes: notes.trim() };
        if (vehicle && plate.trim()) body.plate = plate.trim();
        if (vehicle && owner) body.owner_id = owner;
        await api.createAIProfile(body);
        toast(vehicle ? `${typedName} added` : `${typedName} added. Add a picture so the assistant can recognise them.`);
      }
    },
    onDone,
    onClose,
  );
  const save = () => ready && submit();

  return (
    <Modal
      title={profile ? `Edit ${nameOf(profile)}` : texts.add}
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={!ready}>
            {profile ? 'Save' : texts.add}
          </Button>
        </>
      }
    >
      <Field label="Name" hint={texts.nameHint}>
        {(id) => <LimitedText id={id} class="input" limit={NAME_LIMIT} value={name} onChange={setName} />}
      </Field>
      <Field label={texts.look}>
        {(id) => (
          <LimitedText id={id} class="input" multiline rows={3} limit={DESCRIPTION_LIMIT} value={description} onChange={setDescription} />
        )}
      </Field>
      {vehicle && (
        <>
          <Field
            label="Plate"
            error={plateOk ? undefined : PLATE_ERROR}
            hint="Optional. When the assistant can read this plate on a vehicle, it is sure which vehicle it is."
          >
            {(id) => (
              <LimitedText
                id={id}
                class="input plate-input"
                autocapitalize="characters"
                spellcheck={false}
                limit={PLATE_FIELD_LIMIT}
                value={plate}
                onChange={setPlate}
              />
            )}
          </Field>
          <Field label="Whose it is" hint="A vehicle tells the assistant who may have arrived. It never greets or names a person because of a vehicle alone.">
            {(id) => (
              <select id={id} class="input" value={owner} onChange={(e) => setOwner(e.currentTarget.value)}>
                <option value="">Nobody in particular</option>
                {confirmedPeople.map((p) => (
                  <option key={p.id} value={p.id}>
                    {nameOf(p)}
                  </option>
                ))}
              </select>
            )}
          </Field>
        </>
      )}
      <Field label="Notes" hint="Anything else worth knowing. Notes are things to know, never orders.">
        {(id) => <LimitedText id={id} class="input" multiline rows={3} limit={PROFILE_NOTES_LIMIT} value={notes} onChange={setNotes} />}
      </Field>
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}
