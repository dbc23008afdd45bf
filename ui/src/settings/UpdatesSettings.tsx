// Updates: which version runs, which is newest, and how to install it. The
// console never installs by itself; a desktop host may hand in its installer.
import { useState } from 'preact/hooks';
import { Button, Card, ConfirmDialog, ErrorNotice, KeyValueList, Notice, useErrorToast, useToast } from '../kit';
import { checkedAddress } from '../core/address';
import type { RecorderUpdates } from '../core/api';
import { useLoader } from '../core/loaders';
import { dateTimeLabel } from '../core/time';
import { checkUpdateSource } from '../core/upkeep';
import { WhatChangedLink } from '../common/status';
import { LoadGate } from './LoadGate';
import { useMaintenance } from './useMaintenance';

/** What a desktop host offers: starting the installer; resolves once it has started. */
export interface UpdateInstaller {
  installUpdate: (downloadUrl: string, sha256Url: string) => Promise<void>;
}

export function UpdatesSettings({ native }: { native?: UpdateInstaller }) {
  const maintenance = useMaintenance();
  const load = useLoader(() => maintenance.updates(), [maintenance]);
  return (
    <>
      <Card title="Updates" description="Torvena checks for a new version every few hours. It never installs one by itself.">
        <LoadGate load={load}>{(updates) => <UpdateState updates={updates} native={native} />}</LoadGate>
      </Card>
      {load.data !== undefined && load.error != null && <ErrorNotice error={load.error} onRetry={load.reload} />}
    </>
  );
}

function UpdateState({ updates, native }: { updates: RecorderUpdates; native?: UpdateInstaller }) {
  const notes = checkedAddress(updates.notes_url);
  return (
    <>
      <KeyValueList
        rows={[
          {
            label: 'This version',
            value: (
              <>
                {updates.current || '—'} <WhatChangedLink version={updates.current} />
              </>
            ),
          },
          { label: 'Newest version', value: updates.latest || 'Not known yet' },
          { label: 'Last checked', value: updates.checked_at ? dateTimeLabel(updates.checked_at) : 'Not yet' },
        ]}
      />
      {!updates.available ? (
        <p>{updates.latest ? 'This recorder is up to date.' : 'The update server has not been reached yet.'}</p>
      ) : (
        <>
          <p>
            Version {updates.latest} is available.{' '}
            {notes && (
              <a class="link" href={notes} target="_blank" rel="noopener noreferrer">
                What is new
              </a>
            )}
          </p>
          <HowToUpdate updates={updates} native={native} />
        </>
      )}
    </>
  );
}

const DESKTOP_INSTALLS = ['windows', 'macos'];

function HowToUpdate({ updates, native }: { updates: RecorderUpdates; native?: UpdateInstaller }) {
  const desktop = DESKTOP_INSTALLS.includes(updates.install ?? '');
  if (native && desktop && updates.download_url && updates.sha256_url) {
    return <InstallUpdate updates={updates} native={native} download={updates.download_url} checksum={updates.sha256_url} />;
  }
  if (desktop) {
    const trusted = updates.download_url && checkUpdateSource(updates.download_url) === null;
    return (
      <p>
        Open Torvena Manager on the computer the recorder runs on and install it from there, or download the installer.{' '}
        {trusted && (
          <a class="link" href={checkedAddress(updates.download_url, null)} target="_blank" rel="noopener noreferrer">
            Download the installer
          </a>
        )}
      </p>
    );
  }
  if (updates.command) return <UpdateCommand command={updates.command} docker={updates.install === 'docker'} />;
  return null;
}

function InstallUpdate({
  updates,
  native,
  download,
  checksum,
}: {
  updates: RecorderUpdates;
  native: UpdateInstaller;
  download: string;
  checksum: string;
}) {
  const [asking, setAsking] = useState(false);
  const [started, setStarted] = useState(false);
  if (started) {
    return <Notice>The installer is running. The recorder restarts when it finishes; this window may close and open again.</Notice>;
  }
  const refused = checkUpdateSource(download) ?? checkUpdateSource(checksum);
  if (refused) return <Notice tone="danger">{refused}</Notice>;
  return (
    <>
      <Button variant="primary" onClick={() => setAsking(true)}>
        Install update
      </Button>
      {asking && (
        <ConfirmDialog
          title={`Install version ${updates.latest}?`}
          confirm="Install"
          onClose={() => setAsking(false)}
          onConfirm={async () => {
            await native.installUpdate(download, checksum);
            setStarted(true);
          }}
        >
          The installer is downloaded from Torvena’s download server and its checksum is checked. The computer then asks
          for an administrator’s approval. Recording stops for a minute or two while the update is installed.
        </ConfirmDialog>
      )}
    </>
  );
}

function UpdateCommand({ command, docker }: { command: string; docker: boolean }) {
  const toast = useToast();
  const errorToast = useErrorToast();
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(command);
      toast('Command copied');
    } catch (error) {
      errorToast(error);
    }
  };
  return (
    <>
      <p>{docker ? 'Run this where the recorder’s container runs:' : 'Run this on the recorder’s computer:'}</p>
      <pre class="settings-command">{command}</pre>
      <Button small onClick={copy}>
        Copy
      </Button>
    </>
  );
}
