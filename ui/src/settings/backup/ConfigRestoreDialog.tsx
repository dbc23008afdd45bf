// Restoring the recorder's start-up configuration from a JSON file, after a
// dry run has shown what would change.
import { useState } from 'preact/hooks';
import { Button, ErrorNotice, Modal, useToast } from '../../kit';
import { useConsoleAccess } from '../../core/state';
import { changeText } from './restoreFile';

export interface ConfigDryRun {
  changes?: { key: string; from?: unknown; to?: unknown }[];
  ignored?: string[];
}

export interface ConfigRestoreDialogProps {
  config: Record<string, unknown>;
  dryRun: ConfigDryRun;
  onClose: () => void;
}

export function ConfigRestoreDialog({ config, dryRun, onClose }: ConfigRestoreDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<unknown>(null);
  const changes = dryRun.changes ?? [];
  const ignored = dryRun.ignored ?? [];
  const apply = async () => {
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      await api.configRestore(config, false);
      toast('Configuration restored');
      onClose();
    } catch (failure) {
      setError(failure);
      setBusy(false);
    }
  };
  if (changes.length === 0) {
    return (
      <Modal title="Restore a configuration file" size="wide" onClose={onClose} footer={<Button onClick={onClose}>Close</Button>}>
        <p>This file matches the recorder’s configuration. Nothing to restore.</p>
      </Modal>
    );
  }
  return (
    <Modal
      title="Restore a configuration file"
      size="wide"
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button variant="primary" onClick={apply} busy={busy}>
            Apply configuration
          </Button>
        </>
      }
    >
      <p>{changes.length === 1 ? '1 setting will change' : `${changes.length} settings will change`}</p>
      <ul>
        {changes.map((change) => (
          <li key={change.key}>{changeText(change)}</li>
        ))}
      </ul>
      {ignored.length > 0 && <p>Left as they are on this recorder: {ignored.join(', ')}</p>}
      {error != null && <ErrorNotice error={error} />}
    </Modal>
  );
}
