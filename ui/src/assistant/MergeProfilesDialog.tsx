// Two profiles of the same person or vehicle made one. A suggested profile
// folds into the one it really is; a confirmed one takes in the one chosen.
import { useState } from 'preact/hooks';
import type { MemoryProfile } from '../core/api/ai';
import { useConsoleAccess } from '../core/state';
import { Button, ErrorNotice, Field, Modal, useToast } from '../kit';
import { useDialogAction } from './useDialogAction';
import { choiceLabel, isSuggested, kindOf, mergeRoles, nameOf } from './profileRules';

export interface MergeProfilesDialogProps {
  profile: MemoryProfile;
  /** Every other profile of the same kind. */
  others: readonly MemoryProfile[];
  onClose: () => void;
  onDone: () => void;
}

export function MergeProfilesDialog({ profile, others, onClose, onDone }: MergeProfilesDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [chosenId, setChosenId] = useState('');
  const word = kindOf(profile);
  const name = nameOf(profile);
  const suggested = isSuggested(profile);
  const chosen = others.find((o) => o.id === chosenId);
  const roles = chosen ? mergeRoles(profile, chosen) : null;

  const { busy, failure, submit } = useDialogAction(
    async () => {
      if (!roles) return;
      await api.mergeAIProfiles(roles.target.id, roles.source.id);
      toast(`${nameOf(roles.source)} merged into ${nameOf(roles.target)}`);
    },
    onDone,
    onClose,
  );
  const merge = () => roles && submit();

  return (
    <Modal
      title={suggested ? `Merge ${name} into…` : `Merge into ${name}`}
      description={`For when two profiles are the same ${word}.`}
      onClose={onClose}
      onSubmit={merge}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={!roles}>
            Merge
          </Button>
        </>
      }
    >
      <Field label={suggested ? `The ${word} this really is` : `The ${word} to fold into ${name}`}>
        {(id) => (
          <select id={id} class="input" value={chosenId} onChange={(e) => setChosenId(e.currentTarget.value)}>
            <option value="">Choose…</option>
            {others.map((o) => (
              <option key={o.id} value={o.id}>
                {choiceLabel(o)}
              </option>
            ))}
          </select>
        )}
      </Field>
      {roles && (
        <p>
          {nameOf(roles.source)}'s pictures and sightings move to {nameOf(roles.target)}, as many pictures as there is room for. {nameOf(roles.source)} is
          then deleted. This cannot be undone.
        </p>
      )}
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}
