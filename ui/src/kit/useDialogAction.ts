// A dialog's request: one at a time, its failure kept for the dialog to show.
import { useState } from 'preact/hooks';

/** Runs a dialog's request once at a time and keeps its failure for the dialog. */
export function useDialogAction() {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<{ error: unknown } | null>(null);
  const run = async (action: () => Promise<unknown>, after: () => void) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      await action();
    } catch (failure) {
      setError({ error: failure });
      setBusy(false);
      return;
    }
    setBusy(false);
    after();
  };
  return { busy, error: error?.error ?? null, failed: error !== null, run };
}
