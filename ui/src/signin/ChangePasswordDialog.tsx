// The user menu's change-password dialog. The backend keeps the new session
// itself, so closing is all that is left to do.
import type { RecorderBackend } from '../core/backend';
import { Button, Modal, useToast } from '../kit';
import { useChangePasswordForm } from './ChangePasswordForm';

export interface ChangePasswordDialogProps {
  backend: RecorderBackend;
  onClose: () => void;
}

export function ChangePasswordDialog({ backend, onClose }: ChangePasswordDialogProps) {
  const toast = useToast();
  const form = useChangePasswordForm(backend, () => {
    toast('Password changed');
    onClose();
  });
  const footer = (
    <>
      <Button onClick={onClose}>Cancel</Button>
      <Button type="submit" variant="primary" busy={form.busy} disabled={!form.ready}>
        Change password
      </Button>
    </>
  );
  return (
    <Modal title="Change password" onClose={onClose} onSubmit={form.submit} footer={footer}>
      <div class="change-password-fields">{form.fields}</div>
    </Modal>
  );
}
