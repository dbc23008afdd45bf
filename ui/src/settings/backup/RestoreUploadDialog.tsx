// Asking before a whole-recorder backup is sent, then sending it. While the
// file is still on its way, Cancel stops the upload, so the recorder never
// holds a backup nobody wanted. Once the whole file has reached the recorder
// it may already be kept for the next start, and nothing here can take it
// back: Cancel is then disabled and says why.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Button, ErrorNotice, Modal, Notice } from '../../kit';
import type { RestoreSummary } from '../../core/api';
import { useMaintenance } from '../useMaintenance';

export const RESTORE_SENT =
  'The whole file has reached the recorder and is being checked, so this can no longer be cancelled.';

type Phase = 'asking' | 'sending' | 'sent';

export interface RestoreUploadDialogProps {
  file: File;
  onUploaded: (answer: { summary?: RestoreSummary }) => void;
  onClose: () => void;
}

export function RestoreUploadDialog({ file, onUploaded, onClose }: RestoreUploadDialogProps) {
  const maintenance = useMaintenance();
  const [phase, setPhase] = useState<Phase>('asking');
  const [error, setError] = useState<{ error: unknown } | null>(null);
  const upload = useRef<AbortController | null>(null);
  // Leaving the section while the file is on its way stops it too.
  useEffect(() => () => upload.current?.abort(), []);

  const cancel = () => {
    if (phase === 'sent') return;
    upload.current?.abort();
    onClose();
  };
  const send = async () => {
    if (phase !== 'asking') return;
    const controller = new AbortController();
    upload.current = controller;
    setPhase('sending');
    setError(null);
    const progress = (sent: number, total: number) => {
      if (sent >= total && !controller.signal.aborted) setPhase('sent');
    };
    try {
      const answer = await maintenance.restore(file, progress, controller.signal);
      if (!controller.signal.aborted) onUploaded(answer ?? {});
    } catch (failure) {
      if (controller.signal.aborted) return;
      setError({ error: failure });
      setPhase('asking');
    }
  };

  return (
    <Modal
      title="Restore from this backup?"
      onClose={cancel}
      footer={
        <>
          <Button onClick={cancel} disabled={phase === 'sent'}>
            Cancel
          </Button>
          <Button variant="primary" busy={phase !== 'asking'} onClick={send}>
            Check and restore
          </Button>
        </>
      }
    >
      <div class="confirm-question">
        {file.name} is checked first. If it is a good backup, it replaces this recorder’s settings, cameras, users and event history when the recorder
        restarts. Saved clips, disks and alerts stay this recorder’s, but saved clips of cameras the backup does not have are no longer listed; their
        files stay on the disk. Download a backup first if you may want the current ones back.
      </div>
      {phase === 'sent' && <Notice>{RESTORE_SENT}</Notice>}
      {error && <ErrorNotice error={error.error} />}
    </Modal>
  );
}
