// The user menu's change-password dialog. The backend keeps the new session
// itself, so closing is all that is left to do.
import type { RecorderBackend } from '../core/backend';
import { Button, Modal, useToast } from '../kit';
import { ChangePasswordForm } from './ChangePasswordForm';

export interface ChangePasswordDialogProps {
  backend: RecorderBackend;
  onClose: () => void;
}

export function ChangePasswordDialog({ backend, onClose }: ChangePasswordDialogProps) {
  const toast = useToast();
  return (
    <Modal title="Change password" onClose={onClose}>
      <ChangePasswordForm
        class="modal-form"
        backend={backend}
        onChanged={() => {
          toast('Password changed');
          onClose();
        }}
        body={(fields) => <div class="modal-body change-password-fields">{fields}</div>}
        actions={({ ready, busy }) => (
          <footer class="modal-foot">
            <Button onClick={onClose}>Cancel</Button>
            <Button type="submit" variant="primary" busy={busy} disabled={!ready}>
              Change password
            </Button>
          </footer>
        )}
      />
    </Modal>
  );
}
