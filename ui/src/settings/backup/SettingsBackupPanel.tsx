// The settings backup card: a passphrase-protected .tvnbackup file to move
// settings between recorders, and the recorder's start-up configuration.
import { useRef, useState } from 'preact/hooks';
import { Button, Card, ErrorNotice, Notice, Spinner, dateTimeLabel, useErrorToast, useToast } from '../../kit';
import type { BackupStatus } from '../../core/api';
import { useLoader } from '../../core/loaders';
import { saveBlob } from '../../core/files';
import { useConsoleAccess } from '../../core/state';
import { BackupDialog } from './BackupDialog';
import { LastRestoreNotice, isRecent } from './LastRestoreNotice';
import { minPassphrase } from './passphrase';
import { SettingsRestoreDialog } from './SettingsRestoreDialog';

const pad = (n: number) => String(n).padStart(2, '0');
const configFileName = (d: Date) => `torvena-config-${d.getFullYear()}${pad(d.getMonth() + 1)}${pad(d.getDate())}.json`;

export function SettingsBackupPanel() {
  const { api, can } = useConsoleAccess();
  if (!can('system.settings.write')) {
    return (
      <Card title="Settings backup">
        <Notice>Only an administrator can back up or restore this recorder.</Notice>
      </Card>
    );
  }
  return <SettingsBackupCard api={api} />;
}

function ExportConfigButton() {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const [busy, setBusy] = useState(false);
  const exportConfig = async () => {
    setBusy(true);
    try {
      saveBlob(await api.configBackup(), configFileName(new Date()));
      toast('Configuration exported');
    } catch (error) {
      errorToast(error);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Button onClick={exportConfig} busy={busy}>
      Export configuration
    </Button>
  );
}

function SettingsBackupCard({ api }: { api: ReturnType<typeof useConsoleAccess>['api'] }) {
  const load = useLoader(() => api.backupStatus(), [api]);
  if (load.data === undefined) {
    return (
      <Card title="Settings backup">{load.error != null ? <ErrorNotice error={load.error} onRetry={load.reload} /> : <Spinner />}</Card>
    );
  }
  if (load.data === null) {
    return (
      <Card
        title="Configuration export"
        description="Downloads the recorder’s running configuration as a JSON file, to keep a known-good copy before making changes."
      >
        <Notice>This recorder’s software is too old for full backups. Update it to back up cameras, users and passwords.</Notice>
        <ExportConfigButton />
      </Card>
    );
  }
  return <BackupStatusCard status={load.data} reload={load.reload} />;
}

function BackupStatusCard({ status, reload }: { status: BackupStatus; reload: () => void }) {
  const chooser = useRef<HTMLInputElement>(null);
  const [backingUp, setBackingUp] = useState(false);
  const [file, setFile] = useState<File | null>(null);
  const pending = status.pending_restore;
  const confirmed = pending?.state === 'confirmed';
  const allowed = status.restore_allowed !== false;
  const last = status.last_backup;
  const choose = (input: HTMLInputElement) => {
    const picked = input.files?.[0];
    input.value = ''; // the same file may be chosen again
    if (picked) setFile(picked);
  };
  return (
    <Card title="Settings backup">
      {confirmed && (
        <Notice tone="warn">
          A restore of a backup{pending.source?.recorder_name ? ` of ${pending.source.recorder_name}` : ''} is confirmed and waits for the recorder to restart. It is applied when the recorder next starts.
        </Notice>
      )}
      {isRecent(status.last_restore, Date.now()) && <LastRestoreNotice restore={status.last_restore} />}
      <section class="backup-part">
        <h3>Back up settings</h3>
        <p>
          Cameras and their passwords, users, recording rules, notification destinations and what the assistant has learned, in one file protected by a passphrase. Recordings, events and the audit log are not in it.
        </p>
        <p>{last?.at ? `Last backup: ${dateTimeLabel(last.at)}${last.by ? ` by ${last.by}` : ''}.` : 'No backup has been made yet.'}</p>
        <Button onClick={() => setBackingUp(true)}>Download backup</Button>
      </section>
      <section class="backup-part">
        <h3>Restore from a backup</h3>
        <p>
          Replaces this recorder’s settings with those in a settings backup (a .tvnbackup file). Recordings stay on the disk, and the event history of cameras that are in the backup stays. The recorder restarts.
        </p>
        {!allowed && <p>Only on the recorder’s own network: open this console at the recorder’s address.</p>}
        <input ref={chooser} type="file" hidden aria-label="Choose a backup file" onChange={(e) => choose(e.currentTarget)} />
        <Button onClick={() => chooser.current?.click()} disabled={!allowed || confirmed}>
          Choose file…
        </Button>
      </section>
      <section class="backup-part">
        <h3>Configuration file</h3>
        <p>The recorder’s start-up configuration as a JSON file. It has no cameras, users or passwords; it is for comparing settings or for support.</p>
        <ExportConfigButton />
      </section>
      {backingUp && (
        <BackupDialog
          minimum={minPassphrase(status.min_passphrase_length)}
          restoreAllowed={allowed}
          onMade={reload}
          onClose={() => setBackingUp(false)}
        />
      )}
      {file && (
        <SettingsRestoreDialog
          file={file}
          partBytes={status.part_bytes}
          onChanged={reload}
          onClose={() => {
            setFile(null);
            reload();
          }}
        />
      )}
    </Card>
  );
}
