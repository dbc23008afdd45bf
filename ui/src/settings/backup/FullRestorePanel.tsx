// Bringing the whole recorder back from a .zip backup: upload, then restart
// whenever suits; the recorder uses the backup at its next start.
import { useRef, useState } from 'preact/hooks';
import { Button, Card, ErrorNotice, Notice, dateTimeLabel, useToast } from '../../kit';
import type { RestoreSummary } from '../../core/api';
import { restartAndWait } from '../../core/upkeep';
import { useMaintenance } from '../useMaintenance';
import { RestoreUploadDialog } from './RestoreUploadDialog';

const ZIP_TYPES = ['application/zip', 'application/x-zip-compressed'];
const NOT_A_ZIP = 'This is not a .zip backup. Choose the .zip file a backup was saved as.';

/** Only a .zip file (by its name or its type) is sent as a whole-recorder backup. */
export const isZipBackup = (file: File) => /\.zip$/i.test(file.name) || ZIP_TYPES.includes(file.type);

const counted = (n: number | undefined, noun: string) => `${n ?? 0} ${noun}${n === 1 ? '' : 's'}`;

export function readyText(summary: RestoreSummary | undefined): string {
  const after = 'It replaces the current settings when the recorder restarts.';
  if (!summary) return `The backup is ready. ${after}`;
  return `The backup from ${dateTimeLabel(summary.created_at)} (version ${summary.from_version ?? '—'}, ${counted(summary.cameras, 'camera')}, ${counted(summary.users, 'user')}) is ready. ${after}`;
}

export function FullRestorePanel() {
  const maintenance = useMaintenance();
  const toast = useToast();
  const chooser = useRef<HTMLInputElement>(null);
  const [file, setFile] = useState<File | null>(null);
  const [answer, setAnswer] = useState<{ summary?: RestoreSummary } | null>(null);
  const [restarted, setRestarted] = useState<boolean | null>(null);
  const [restarting, setRestarting] = useState(false);
  const [restartError, setRestartError] = useState<unknown>(null);
  const [wrongFile, setWrongFile] = useState(false);

  const choose = (input: HTMLInputElement) => {
    const picked = input.files?.[0];
    input.value = '';
    if (!picked) return;
    setWrongFile(!isZipBackup(picked));
    if (isZipBackup(picked)) setFile(picked);
  };
  const uploaded = (restore: { summary?: RestoreSummary }) => {
    setAnswer(restore);
    setRestarted(null);
    setFile(null);
  };
  const restart = async () => {
    setRestarting(true);
    setRestartError(null);
    try {
      const back = await restartAndWait(maintenance);
      setRestarted(back);
      if (back) toast('The recorder restarted with the backup');
    } catch (error) {
      setRestartError(error);
    } finally {
      setRestarting(false);
    }
  };
  const summary = answer?.summary;
  return (
    <>
      <Card title="Restore" description="Replaces this recorder’s settings, cameras, users and event history with those in a backup. Footage stays as it is.">
        {!answer ? (
          <>
            <input ref={chooser} type="file" hidden accept=".zip,application/zip" aria-label="Backup file" onChange={(e) => choose(e.currentTarget)} />
            <Button onClick={() => chooser.current?.click()}>Restore from a backup</Button>
            {wrongFile && <Notice tone="danger">{NOT_A_ZIP}</Notice>}
          </>
        ) : (
          <>
            <Notice>{readyText(summary)}</Notice>
            {summary?.same_recorder === false && (
              <Notice tone="warn">
                This backup was made on a different recorder. Camera passwords and the email (SMTP) password in it cannot be read here: after the restart, enter them again in the console (camera passwords under Devices, the email password under Settings).
              </Notice>
            )}
            {summary?.config_restored === false && (
              <Notice tone="warn">
                The recorder cannot change its settings file, so only cameras, users, event history and the settings kept in its database are restored. Settings from the file in the backup, such as ports, stay as they are now.
              </Notice>
            )}
            {restarted === true ? (
              <Notice tone="ok">The recorder restarted with the backup.</Notice>
            ) : (
              <>
                {restarted === false && <Notice tone="warn">The recorder has not come back yet. If it does not, look under Troubleshoot.</Notice>}
                <Button variant="primary" onClick={restart} busy={restarting}>
                  {restarting ? 'Restarting' : 'Restart now'}
                </Button>
                {!restarting && <p class="field-hint">Or later: the backup is used whenever the recorder next starts.</p>}
              </>
            )}
          </>
        )}
      </Card>
      {restartError != null && <ErrorNotice error={restartError} />}
      {file && <RestoreUploadDialog file={file} onUploaded={uploaded} onClose={() => setFile(null)} />}
    </>
  );
}
