// Deleting a person or vehicle, with what goes with it: pictures, the face
// on file and the standing instructions that name it.
import type { MemoryInstruction, MemoryProfile } from '../core/api/ai';
import { useConsoleAccess } from '../core/state';
import { ConfirmDialog, useToast } from '../kit';
import { deletedToast, deleteProfileText, kindOf, nameOf, namingInstructionsText } from './profileRules';

export interface DeleteProfileDialogProps {
  profile: MemoryProfile;
  /** The standing instructions that name this profile. */
  instructions: readonly MemoryInstruction[];
  onClose: () => void;
  onDone: () => void;
}

export function DeleteProfileDialog({ profile, instructions, onClose, onDone }: DeleteProfileDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  return (
    <ConfirmDialog
      danger
      title={`Delete ${nameOf(profile)}?`}
      confirm={kindOf(profile) === 'person' ? 'Delete person' : 'Delete vehicle'}
      onConfirm={async () => {
        const answer = await api.deleteAIProfile(profile.id);
        toast(deletedToast(profile, answer.deleted_instructions.length));
        onDone();
      }}
      onClose={onClose}
    >
      <p>{deleteProfileText(profile)}</p>
      {instructions.length > 0 && (
        <>
          <p>{namingInstructionsText(profile, instructions.length)}</p>
          <ul>
            {instructions.map((i) => (
              <li key={i.id}>{i.text}</li>
            ))}
          </ul>
        </>
      )}
    </ConfirmDialog>
  );
}
