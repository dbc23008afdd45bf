// Marks every camera alert and recorder alert read.
import { useState } from 'preact/hooks';
import { CheckCheck } from 'lucide-preact';
import { useConsole } from '../core/state';
import { Button, useErrorToast, useToast } from '../kit';

export function MarkAllReadButton({ small }: { small?: boolean }) {
  const { unread, acknowledgeAll } = useConsole();
  const [busy, setBusy] = useState(false);
  const toast = useToast();
  const errorToast = useErrorToast();
  const run = async () => {
    setBusy(true);
    try {
      await acknowledgeAll();
      toast('All alerts marked read');
    } catch (error) {
      errorToast(error);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Button small={small} icon={CheckCheck} busy={busy} disabled={unread === 0} onClick={run}>
      Mark all read
    </Button>
  );
}
