// How Memory's dialogs save: one attempt at a time; a failure stays in the
// dialog, which stays open; a success reloads Memory and closes it.
import { useState } from 'preact/hooks';

export interface DialogAction {
  busy: boolean;
  failure: { error: unknown } | null;
  submit: () => Promise<void>;
}

export function useDialogAction(run: () => Promise<void>, onDone: () => void, onClose: () => void): DialogAction {
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const submit = async () => {
    if (busy) return;
    setBusy(true);
    setFailure(null);
    try {
      await run();
    } catch (error) {
      setFailure({ error });
      setBusy(false);
      return;
    }
    onDone();
    onClose();
  };
  return { busy, failure, submit };
}
