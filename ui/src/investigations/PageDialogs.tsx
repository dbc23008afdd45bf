// The page's questions before closing, reopening or deleting an investigation.
import type { Case } from '../core/api';
import { formatBytes } from '../core/wasm';
import { ConfirmDialog } from '../kit';
import { releaseText } from './pageRules';
import { countLabel } from '../core/investigations/texts';

export type PageDialog = null | 'details' | 'close' | 'reopen' | 'delete';

interface Props {
  investigation: Case;
  which: 'close' | 'reopen' | 'delete';
  onClose: () => void;
  onState: (state: 'open' | 'closed') => Promise<unknown>;
  onDelete: () => Promise<unknown>;
}

export function deleteText(c: Pick<Case, 'item_count' | 'state' | 'held_bytes'>): string {
  const release = c.state === 'open' ? `${releaseText(c.held_bytes, formatBytes)} ` : '';
  return (
    `This removes the folder with its ${countLabel(c.item_count, 'item')}, the notes, the conversation with the assistant and any download built from it. ` +
    `${release}The recordings themselves are not deleted. This cannot be undone.`
  );
}

export function PageConfirm({ investigation: c, which, onClose, onState, onDelete }: Props) {
  if (which === 'close')
    return (
      <ConfirmDialog title="Close this investigation?" confirm="Close investigation" onClose={onClose} onConfirm={() => onState('closed')}>
        {releaseText(c.held_bytes, formatBytes)} The folder, the notes, the conversation and any download already built are kept, and you can
        reopen it later. Footage that has been removed by then cannot be brought back.
      </ConfirmDialog>
    );
  if (which === 'reopen')
    return (
      <ConfirmDialog title="Reopen this investigation?" confirm="Reopen" onClose={onClose} onConfirm={() => onState('open')}>
        It will hold the footage its items use again, where that footage is still on the recorder, and the folder can be changed.
      </ConfirmDialog>
    );
  return (
    <ConfirmDialog title={`Delete “${c.title}”?`} confirm="Delete investigation" danger onClose={onClose} onConfirm={onDelete}>
      {deleteText(c)}
    </ConfirmDialog>
  );
}
