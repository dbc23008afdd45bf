// The "Backup & restore" section: the whole recorder as a .zip for those who
// manage its configuration, and the settings backup for every viewer.
import { Notice } from '../../kit';
import { useConsoleAccess } from '../../core/state';
import { FullBackupPanel } from './FullBackupPanel';
import { FullRestorePanel } from './FullRestorePanel';
import { SettingsBackupPanel } from './SettingsBackupPanel';

export function BackupSettings() {
  const { can } = useConsoleAccess();
  return (
    <>
      {can('recorder_config.manage') && (
        <>
          <Notice>
            There are two kinds of backup. <strong>Back up</strong> and <strong>Restore</strong> save and bring back the whole recorder, event history
            included, as a <span class="mono">.zip</span> file. The <strong>Settings backup</strong> below keeps only the settings (cameras, users,
            rules) in a <span class="mono">.tvnbackup</span> file protected by a passphrase, to move them to another recorder; restoring it keeps the
            event history of the cameras it has. Each restore takes only its own kind of file.
          </Notice>
          <FullBackupPanel />
          <FullRestorePanel />
        </>
      )}
      <SettingsBackupPanel />
    </>
  );
}
