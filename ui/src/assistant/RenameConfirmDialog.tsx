// Naming a profile the assistant made by itself, which confirms it.
import { useState } from 'preact/hooks';
import type { MemoryProfile } from '../core/api/ai';
import { useConsoleAccess } from '../core/state';
import { Button, ErrorNotice, Field, LimitedText, Modal, useToast } from '../kit';
import { useDialogAction } from './useDialogAction';
import { kindOf, NAME_LIMIT, nameOf } from './profileRules';

export interface RenameConfirmDialogProps {
  profile: MemoryProfile;
  onClose: () => void;
  onDone: () => void;
}

export function RenameConfirmDialog({ profile, onClose, onDone }: RenameConfirmDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const person = kindOf(profile) === 'person';
  const [name, setName] = useState(nameOf(profile));
  const ready = name.trim() !== '';
  const { busy, failure, submit } = useDialogAction(
    async () => {
      const typed = name.trim();
      // The recorder confirms a suggested profile when it is renamed.
      if (typed === nameOf(profile)) await api.confirmAIProfile(profile.id);
      else await api.patchAIProfile(profile.id, { name: typed });
      toast(`${typed} saved and confirmed`);
    },
    onDone,
    onClose,
  );
  const save = () => ready && submit();

  return (
    <Modal
      title={`Rename ${nameOf(profile)}`}
      description={
        person
          ? 'Naming this person also confirms them: from then on the assistant treats them like one you added yourself.'
          : 'Naming this vehicle also confirms it: from then on the assistant treats it like one you added yourself.'
      }
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={!ready}>
            Rename and confirm
          </Button>
        </>
      }
    >
      <Field label="Name" hint={person ? 'What the assistant calls them.' : 'What the assistant calls it.'}>
        {(id) => <LimitedText id={id} class="input" limit={NAME_LIMIT} value={name} onChange={setName} />}
      </Field>
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}
