// The dialogs a profile card asks the Memory panel to open, one at a time.
import type { MemoryPicture, MemoryProfile } from '../core/api/ai';

export type ProfileDialogRequest =
  | { kind: 'add'; profileKind: 'person' | 'vehicle' }
  | { kind: 'edit'; profile: MemoryProfile }
  | { kind: 'rename'; profile: MemoryProfile }
  | { kind: 'merge'; profile: MemoryProfile }
  | { kind: 'move'; profile: MemoryProfile; picture: MemoryPicture }
  | { kind: 'delete'; profile: MemoryProfile };
