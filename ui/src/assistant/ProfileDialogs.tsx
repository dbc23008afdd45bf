// Opens the one profile dialog the Memory panel was asked for.
import type { AIMemory, MemoryProfile } from '../core/api/ai';
import { DeleteProfileDialog } from './DeleteProfileDialog';
import { MergeProfilesDialog } from './MergeProfilesDialog';
import { MovePictureDialog } from './MovePictureDialog';
import { ProfileDialog } from './ProfileDialog';
import type { ProfileDialogRequest } from './profileDialogs';
import { instructionsNaming, isSuggested, kindOf } from './profileRules';
import { RenameConfirmDialog } from './RenameConfirmDialog';

export interface ProfileDialogsProps {
  dialog: ProfileDialogRequest;
  memory: AIMemory;
  onClose: () => void;
  onDone: () => void;
}

export function ProfileDialogs({ dialog, memory, onClose, onDone }: ProfileDialogsProps) {
  const confirmedPeople = memory.people.filter((p) => !isSuggested(p));
  const others = (profile: MemoryProfile) => (kindOf(profile) === 'person' ? memory.people : memory.vehicles).filter((p) => p.id !== profile.id);
  const done = { onClose, onDone };
  switch (dialog.kind) {
    case 'add':
      return <ProfileDialog kind={dialog.profileKind} profile={null} confirmedPeople={confirmedPeople} {...done} />;
    case 'edit':
      return <ProfileDialog kind={kindOf(dialog.profile)} profile={dialog.profile} confirmedPeople={confirmedPeople} {...done} />;
    case 'rename':
      return <RenameConfirmDialog profile={dialog.profile} {...done} />;
    case 'merge':
      return <MergeProfilesDialog profile={dialog.profile} others={others(dialog.profile)} {...done} />;
    case 'move':
      return <MovePictureDialog profile={dialog.profile} picture={dialog.picture} others={others(dialog.profile)} {...done} />;
    case 'delete':
      return <DeleteProfileDialog profile={dialog.profile} instructions={instructionsNaming(dialog.profile, memory.instructions)} {...done} />;
  }
}
