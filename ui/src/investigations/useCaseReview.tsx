// Confirming or dismissing an investigation that auto investigations opened:
// one confirm at a time, a question before dismissing, and a reload after each.
import { useState } from 'preact/hooks';
import type { Case } from '../core/api';
import { useConsoleAccess } from '../core/state';
import { ConfirmDialog, useErrorToast, useToast } from '../kit';

export function useCaseReview(reload: () => void) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const [busy, setBusy] = useState<string | null>(null);
  const [dismissing, setDismissing] = useState<Case | null>(null);

  const confirm = async (c: Case) => {
    if (busy !== null) return;
    setBusy(c.id);
    try {
      await api.reviewCase(c.id, 'confirm');
      reload();
      toast('Confirmed. It stays open as an ordinary investigation.', 'ok');
    } catch (error) {
      reload();
      errorToast(error);
    } finally {
      setBusy(null);
    }
  };

  const dialog = dismissing && (
    <ConfirmDialog
      title={`Dismiss “${dismissing.title}”?`}
      confirm="Dismiss"
      danger
      onClose={() => setDismissing(null)}
      onConfirm={async () => {
        try {
          await api.reviewCase(dismissing.id, 'dismiss');
        } catch (error) {
          reload();
          throw error;
        }
        reload();
        toast('Dismissed. The investigation is closed.', 'ok');
      }}
    >
      Closes the investigation and releases the footage it holds. You can reopen it while the footage still exists.
    </ConfirmDialog>
  );

  return { busy, confirm, dismiss: setDismissing, dialog };
}
