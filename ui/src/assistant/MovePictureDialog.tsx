// A picture that is not of this person or vehicle moved to the right
// profile, or to a new one made here.
import { useRef, useState } from 'preact/hooks';
import type { MemoryPicture, MemoryProfile } from '../core/api/ai';
import { useConsoleAccess } from '../core/state';
import { Button, dateTimeLabel, ErrorNotice, Field, LimitedText, Modal, useToast } from '../kit';
import { useDialogAction } from './useDialogAction';
import { ProfilePicture } from './ProfilePicture';
import { choiceLabel, kindOf, NAME_LIMIT, nameOf } from './profileRules';

export interface MovePictureDialogProps {
  profile: MemoryProfile;
  picture: MemoryPicture;
  /** Every other profile of the same kind. */
  others: readonly MemoryProfile[];
  onClose: () => void;
  onDone: () => void;
}

const NEW = '__new__';

export function MovePictureDialog({ profile, picture, others, onClose, onDone }: MovePictureDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const kind = kindOf(profile);
  const [choice, setChoice] = useState('');
  const [name, setName] = useState('');
  // A profile made by an earlier try, so a retry with the same name moves the picture there.
  const made = useRef<{ id: string; name: string } | null>(null);
  const ready = choice === NEW ? name.trim() !== '' : others.some((o) => o.id === choice);

  const { busy, failure, submit } = useDialogAction(
    async () => {
      let target: { id: string; name: string };
      if (choice === NEW) {
        const typed = name.trim();
        if (made.current?.name !== typed) {
          const created = await api.createAIProfile({ kind, name: typed });
          made.current = { id: created.id, name: nameOf(created) || typed };
        }
        target = made.current;
      } else {
        const other = others.find((o) => o.id === choice)!;
        target = { id: other.id, name: nameOf(other) };
      }
      try {
        await api.moveAIProfilePicture(picture.id, target.id);
      } catch (error) {
        // The new profile exists even though the move failed: show it.
        if (made.current) onDone();
        throw error;
      }
      toast(`Picture moved to ${target.name}`);
    },
    onDone,
    onClose,
  );
  const move = () => ready && submit();

  return (
    <Modal
      title="Move this picture"
      description={`For a picture that is not of ${nameOf(profile)}.`}
      onClose={onClose}
      onSubmit={move}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={!ready}>
            Move picture
          </Button>
        </>
      }
    >
      <ProfilePicture picture={picture} alt={`The picture being moved, added ${dateTimeLabel(picture.created_at)}`} />
      <Field label="Move to">
        {(id) => (
          <select id={id} class="input" value={choice} onChange={(e) => setChoice(e.currentTarget.value)}>
            <option value="">Choose…</option>
            {others.map((o) => (
              <option key={o.id} value={o.id}>
                {choiceLabel(o)}
              </option>
            ))}
            <option value={NEW}>{kind === 'person' ? 'New person…' : 'New vehicle…'}</option>
          </select>
        )}
      </Field>
      {choice === NEW && (
        <Field label="Name">{(id) => <LimitedText id={id} class="input" limit={NAME_LIMIT} value={name} onChange={setName} />}</Field>
      )}
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}
