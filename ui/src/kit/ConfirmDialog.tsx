// Weighty actions ask first. The dialog stays open until the action has
// succeeded, so a failure is shown where the user asked for it.
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { Button } from './Button';
import { Modal } from './Modal';
import { ErrorNotice } from './Notice';

export interface ConfirmDialogProps {
  title: ComponentChildren;
  /** The question. */
  children?: ComponentChildren;
  /** The confirm button's label. */
  confirm: ComponentChildren;
  danger?: boolean;
  onConfirm: () => unknown;
  onClose: () => void;
}

export function ConfirmDialog({ title, children, confirm, danger, onConfirm, onClose }: ConfirmDialogProps) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<{ error: unknown } | null>(null);
  const run = async () => {
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      await onConfirm();
    } catch (failure) {
      setError({ error: failure });
      setBusy(false);
      return;
    }
    onClose();
  };
  return (
    <Modal
      title={title}
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button variant={danger ? 'danger-solid' : 'primary'} busy={busy} onClick={run}>
            {confirm}
          </Button>
        </>
      }
    >
      <div class="confirm-question">{children}</div>
      {error && <ErrorNotice error={error.error} />}
    </Modal>
  );
}
