// Restoring a settings backup, or a configuration file, from a chosen file:
// upload in parts, passphrase, preview, confirmation, then the restart wait.
// A staged restore this dialog holds is discarded when it closes, unless it
// was confirmed; the passphrase lives only in this dialog's state.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Button, ConfirmDialog, ErrorNotice, Field, Meter, Modal, Notice, Spinner, dateTimeLabel } from '../../kit';
import type { ConfirmedRestore, StagedRestore } from '../../core/api';
import { errorMessage, errorStatus } from '../../core/errors';
import { useConsoleAccess } from '../../core/state';
import { formatBytes } from '../../core/wasm';
import { ConfigRestoreDialog, type ConfigDryRun } from './ConfigRestoreDialog';
import { RestorePreviewFacts } from './RestorePreview';
import { isConfigFile, parseConfigFile, sentence } from './restoreFile';
import { waitForRestart } from './restartWait';
import { uploadArchive } from './uploadArchive';

type Step =
  | { kind: 'reading' }
  | { kind: 'refused'; message: string }
  | { kind: 'passphrase' }
  | { kind: 'preview' }
  | { kind: 'confirm'; token: string }
  | { kind: 'restarting'; answer: ConfirmedRestore }
  | { kind: 'config'; config: Record<string, unknown>; dryRun: ConfigDryRun };

export interface SettingsRestoreDialogProps {
  file: File;
  partBytes?: number;
  /** The recorder's backup status changed. */
  onChanged: () => void;
  onClose: () => void;
}

const TITLE = 'Restore from a backup';
const TOO_MANY_TRIES = 'Too many wrong passphrases. Choose the file again.';
const NO_CONFIRMATION = 'The recorder did not ask for a confirmation. Close this and try again.';

export function SettingsRestoreDialog({ file, partBytes, onChanged, onClose }: SettingsRestoreDialogProps) {
  const { api } = useConsoleAccess();
  const [step, setStep] = useState<Step>({ kind: 'reading' });
  const [staged, setStaged] = useState<StagedRestore | null>(null);
  const held = useRef<StagedRestore | null>(null);
  const applied = useRef(false);
  const closed = useRef(false);
  const discarded = useRef<string | null>(null);
  // Lets go of an unconfirmed staged restore once the dialog is closed, also
  // one the recorder staged after the user had already pressed Cancel.
  const letGo = () => {
    const restore = held.current;
    if (!closed.current || !restore || applied.current || discarded.current === restore.id) return;
    discarded.current = restore.id;
    void api.discardRestore(restore.id).catch(() => undefined);
  };
  const keep = (next: StagedRestore | null) => {
    held.current = next;
    setStaged(next);
    letGo();
  };
  const refuse = (message: string) => !closed.current && setStep({ kind: 'refused', message });

  // Stops every loop and lets go of an unconfirmed staged restore, once, whether
  // the user closed the dialog or the section went away under it.
  const finish = () => {
    if (closed.current) return;
    closed.current = true;
    letGo();
  };
  const close = () => {
    finish();
    onClose();
  };

  useEffect(() => {
    const read = async () => {
      if (await isConfigFile(file, file.name)) {
        const parsed = await parseConfigFile(file);
        if (!parsed.ok) return refuse(parsed.message);
        try {
          const dryRun = (await api.configRestore(parsed.config, true)) as ConfigDryRun;
          if (!closed.current) setStep({ kind: 'config', config: parsed.config, dryRun: dryRun ?? {} });
        } catch (error) {
          refuse(errorMessage(error));
        }
        return;
      }
      const outcome = await uploadArchive(api, file, file.name, partBytes, { closed: () => closed.current, onStaged: keep });
      if (outcome.kind === 'refused') refuse(outcome.message);
      else if (outcome.kind === 'uploaded' && !closed.current) {
        setStep({ kind: 'passphrase' });
        onChanged();
      }
    };
    void read();
    return finish;
  }, []);

  switch (step.kind) {
    case 'reading':
      return (
        <Modal title={TITLE} onClose={close} footer={<Button onClick={close}>Cancel</Button>}>
          <p>{file.name}</p>
          {staged ? (
            <>
              <Meter label="Uploaded" value={(staged.received_bytes ?? 0) / (staged.size_bytes || file.size || 1)} />
              <p>
                Uploading to the recorder: {formatBytes(staged.received_bytes ?? 0)} of {formatBytes(staged.size_bytes || file.size)}
              </p>
            </>
          ) : (
            <Spinner />
          )}
        </Modal>
      );
    case 'refused':
      return (
        <Modal title={TITLE} onClose={close} footer={<Button onClick={close}>Close</Button>}>
          <Notice tone="danger">{step.message}</Notice>
        </Modal>
      );
    case 'config':
      return <ConfigRestoreDialog config={step.config} dryRun={step.dryRun} onClose={close} />;
    case 'passphrase':
      return staged && <PassphraseStep staged={staged} keep={keep} refuse={refuse} onOpened={() => setStep({ kind: 'preview' })} onClose={close} />;
    case 'preview':
    case 'confirm':
      return (
        staged && (
          <>
            <PreviewStep staged={staged} onToken={(token) => setStep({ kind: 'confirm', token })} onClose={close} />
            {step.kind === 'confirm' && (
              <ConfirmDialog
                danger
                title="Replace this recorder’s settings?"
                confirm="Restore and restart"
                onConfirm={async () => {
                  const answer = await api.confirmRestore(staged.id, step.token);
                  applied.current = true;
                  setStep({ kind: 'restarting', answer: answer ?? {} });
                  onChanged();
                }}
                onClose={() => setStep((s) => (s.kind === 'confirm' ? { kind: 'preview' } : s))}
              >
                The settings listed are replaced with the backup from {dateTimeLabel(staged.preview?.source?.created_at ?? staged.source?.created_at)}. The
                recorder restarts and records nothing for a minute or more (longer on a recorder with a lot of history). Everyone is signed out: sign in
                again with a user name and password from the backup.
                {staged.preview?.caller_in_backup === false && <strong> Your own account is not in this backup.</strong>}
              </ConfirmDialog>
            )}
          </>
        )
      );
    case 'restarting':
      return <RestartStep answer={step.answer} onClose={close} />;
  }
}

interface PassphraseStepProps {
  staged: StagedRestore;
  keep: (staged: StagedRestore | null) => void;
  refuse: (message: string) => void;
  onOpened: () => void;
  onClose: () => void;
}

function PassphraseStep({ staged, keep, refuse, onOpened, onClose }: PassphraseStepProps) {
  const { api } = useConsoleAccess();
  const [passphrase, setPassphrase] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const source = staged.preview?.source ?? staged.source;
  const open = async () => {
    if (busy || !passphrase) return;
    setBusy(true);
    setError(null);
    try {
      const unlocked = await api.unlockRestore(staged.id, passphrase);
      setPassphrase('');
      keep(unlocked);
      onOpened();
      return;
    } catch (failure) {
      if (errorStatus(failure) === 410) {
        keep(null);
        return refuse(TOO_MANY_TRIES);
      }
      const status = await api.backupStatus().catch(() => undefined);
      if (status !== undefined && status?.pending_restore?.id !== staged.id) {
        keep(null);
        return refuse(`${sentence(errorMessage(failure))} Choose the file again.`);
      }
      setError(errorMessage(failure));
    }
    setBusy(false);
  };
  return (
    <Modal
      title="Open the backup"
      description={
        source && (
          <>
            Backup of <strong>{source.recorder_name || 'a recorder'}</strong>, made {dateTimeLabel(source.created_at)}
            {source.version ? `, recorder version ${source.version}` : ''}.
          </>
        )
      }
      onClose={onClose}
      onSubmit={open}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button variant="primary" type="submit" disabled={!passphrase} busy={busy}>
            Open backup
          </Button>
        </>
      }
    >
      <Field label="Passphrase of this backup">
        {(id) => <input id={id} type="password" autoComplete="off" value={passphrase} onInput={(e) => setPassphrase(e.currentTarget.value)} />}
      </Field>
      {error && <Notice tone="danger">{error}</Notice>}
    </Modal>
  );
}

function PreviewStep({ staged, onToken, onClose }: { staged: StagedRestore; onToken: (token: string) => void; onClose: () => void }) {
  const { api } = useConsoleAccess();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<unknown>(null);
  const ask = async () => {
    setBusy(true);
    setError(null);
    try {
      const answer = await api.requestRestore(staged.id);
      if (!answer?.confirmation_token) throw new Error(NO_CONFIRMATION);
      onToken(answer.confirmation_token);
    } catch (failure) {
      setError(failure);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Modal
      title="Restore these settings?"
      size="wide"
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button variant="danger" onClick={ask} disabled={!staged.preview} busy={busy}>
            Restore these settings…
          </Button>
        </>
      }
    >
      {staged.preview ? <RestorePreviewFacts preview={staged.preview} now={Date.now()} /> : <Spinner />}
      {error != null && <ErrorNotice error={error} />}
    </Modal>
  );
}

function RestartStep({ answer, onClose }: { answer: ConfirmedRestore; onClose: () => void }) {
  const { api } = useConsoleAccess();
  const [slow, setSlow] = useState(false);
  const [back, setBack] = useState(false);
  const waits = answer.restarting !== false;
  useEffect(() => {
    if (!waits) return;
    let gone = false;
    void waitForRestart(answer.restart_after_ms, Date.now(), {
      systemInfo: () => api.systemInfo(),
      closed: () => gone,
      onSlow: () => setSlow(true),
    }).then((result) => result === 'back' && !gone && setBack(true));
    return () => void (gone = true);
  }, []);
  if (!waits) {
    return (
      <Modal title="Restore confirmed" onClose={onClose} footer={<Button onClick={onClose}>Close</Button>}>
        <Notice tone="warn">
          This recorder cannot restart itself from here. The restore is applied the next time it starts: restart the recorder on the machine it runs on.
        </Notice>
      </Modal>
    );
  }
  if (back) {
    const reload = () => location.reload();
    return (
      <Modal title="The recorder is back" onClose={reload} footer={<Button variant="primary" onClick={reload}>Continue</Button>}>
        <p>
          If you are asked to sign in, the restore went through: use an account from the backup. If you are still signed in, it did not, and this page
          says why.
        </p>
      </Modal>
    );
  }
  return (
    <Modal title="Restoring settings" onClose={onClose}>
      <Spinner />
      <p>The recorder is restarting…</p>
      {slow && (
        <Notice tone="warn">
          The recorder has not come back yet. If it was started by hand or its container has no restart policy, start it again: the restore is applied
          when it starts.
        </Notice>
      )}
    </Modal>
  );
}
