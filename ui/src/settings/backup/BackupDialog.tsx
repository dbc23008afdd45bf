// Making a settings backup: the passphrase twice, then the recorder packs the
// file and this device downloads it. The passphrase lives only in this dialog.
import { useEffect, useRef, useState } from 'preact/hooks';
import { Button, ErrorNotice, Field, Modal, Notice, useToast } from '../../kit';
import { useConsoleAccess } from '../../core/state';
import { saveBlob } from '../../core/files';
import { passphraseBlocked, passphraseProblems } from './passphrase';

export interface BackupDialogProps {
  minimum: number;
  restoreAllowed: boolean;
  onMade: () => void;
  onClose: () => void;
}

export function BackupDialog({ minimum, restoreAllowed, onMade, onClose }: BackupDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [passphrase, setPassphrase] = useState('');
  const [repeat, setRepeat] = useState('');
  const [tried, setTried] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<unknown>(null);
  const [picturesLeftOut, setPicturesLeftOut] = useState(false);
  const problems = passphraseProblems(passphrase, repeat, minimum, tried);
  // Cancel while the backup is made or fetched: nothing is saved, and the archive goes.
  const closed = useRef(false);
  useEffect(() => () => void (closed.current = true), []);
  const close = () => {
    closed.current = true;
    onClose();
  };

  const make = async () => {
    setTried(true);
    if (busy || passphraseBlocked(passphrase, repeat, minimum)) return;
    setBusy(true);
    setError(null);
    try {
      const made = await api.createBackup(passphrase);
      onMade();
      let failure: unknown = null;
      const archive = closed.current
        ? null
        : await api.downloadBackup(made.id).catch((error: unknown) => {
            failure = error;
            return null;
          });
      if (!archive || closed.current) {
        // Nobody has this archive (its download failed, or the user cancelled),
        // and it holds the cameras' passwords: it goes. The passphrases stay,
        // so "Make backup" simply tries again.
        await api.discardBackup(made.id).catch(() => undefined);
        onMade();
        if (!closed.current) setError(failure);
        return;
      }
      setPassphrase('');
      setRepeat('');
      saveBlob(archive, made.filename || 'settings.tvnbackup');
      await api.discardBackup(made.id).catch(() => undefined);
      toast('Backup downloaded');
      if (made.contents?.pictures_included === false) setPicturesLeftOut(true);
      else onClose();
    } catch (failure) {
      setError(failure);
    } finally {
      setBusy(false);
    }
  };

  if (picturesLeftOut) {
    return (
      <Modal title="Backup downloaded" onClose={onClose} footer={<Button variant="primary" onClick={onClose}>Done</Button>}>
        <Notice tone="warn">The assistant’s pictures of people and vehicles are too many to fit and were left out. Names and notes are included.</Notice>
      </Modal>
    );
  }
  const hint = `At least ${minimum} characters. The backup cannot be opened without it, and nobody can recover it for you.${restoreAllowed ? '' : ' Away from home the download can be slow.'}`;
  return (
    <Modal
      title="Back up settings"
      description="The backup is made on the recorder and downloaded to this device."
      onClose={close}
      onSubmit={make}
      footer={
        <>
          <Button onClick={close}>Cancel</Button>
          <Button variant="primary" type="submit" busy={busy}>
            Make backup
          </Button>
        </>
      }
    >
      <Field label="Passphrase" hint={hint} error={problems.passphrase}>
        {(id) => (
          <input id={id} type="password" autoComplete="new-password" value={passphrase} onInput={(e) => setPassphrase(e.currentTarget.value)} />
        )}
      </Field>
      <Field label="Passphrase again" error={problems.repeat}>
        {(id) => <input id={id} type="password" autoComplete="new-password" value={repeat} onInput={(e) => setRepeat(e.currentTarget.value)} />}
      </Field>
      {error != null && <ErrorNotice error={error} />}
    </Modal>
  );
}
