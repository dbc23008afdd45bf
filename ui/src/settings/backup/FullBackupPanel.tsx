// The whole recorder as one .zip file, without footage.
import { useState } from 'preact/hooks';
import { Button, Card, useErrorToast, useToast } from '../../kit';
import { useConsoleAccount } from '../../core/state';
import { backupFileName, saveBlob } from '../../core/files';
import { useMaintenance } from '../useMaintenance';

export function FullBackupPanel() {
  const maintenance = useMaintenance();
  const { siteName } = useConsoleAccount();
  const toast = useToast();
  const errorToast = useErrorToast();
  const [busy, setBusy] = useState(false);
  const download = async () => {
    setBusy(true);
    try {
      const file = await maintenance.backup();
      // The recorder's own name for the file wins; the backend takes it from the answer.
      saveBlob(file, file instanceof File && file.name ? file.name : backupFileName(new Date(), siteName));
      toast('Backup saved');
    } catch (error) {
      errorToast(error);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Card title="Back up" description="Saves this recorder’s settings, cameras, users and event history to one file. Footage is not included.">
      <Button onClick={download} busy={busy}>
        Download a backup
      </Button>
    </Card>
  );
}
