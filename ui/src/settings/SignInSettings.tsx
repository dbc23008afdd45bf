// Sign-in: the offline password an account-linked owner signs in with when
// the maker's service cannot be reached.
import { useState } from 'preact/hooks';
import { Button, Card, ErrorNotice, Field, Modal, useToast } from '../kit';
import { useLoader } from '../core/loaders';
import { LoadGate } from './LoadGate';
import { useMaintenance } from './useMaintenance';
import { offlinePasswordProblems } from './offlinePassword';

export function SignInSettings() {
  const maintenance = useMaintenance();
  const load = useLoader(() => maintenance.devices(), [maintenance]);
  const [editing, setEditing] = useState(false);
  return (
    <Card title="Offline password" description="Lets you sign in on this recorder’s network when Torvena cannot be reached.">
      <LoadGate load={load}>
        {(devices) =>
          !devices.cloud_linked ? (
            <p>
              You sign in to this recorder with a password already. An offline password is for an owner who signs in
              with a Torvena account.
            </p>
          ) : devices.offline_password_can_set ? (
            <div class="settings-line">
              <p>
                {devices.offline_password_set ? 'Set.' : 'Not set.'} Sign in as {devices.username} with it when the
                internet is down.
              </p>
              <Button onClick={() => setEditing(true)}>{devices.offline_password_set ? 'Change' : 'Set a password'}</Button>
            </div>
          ) : (
            <p>
              This account has its own password on this recorder, which works without the internet. Change it with
              Change password.
            </p>
          )
        }
      </LoadGate>
      {editing && <OfflinePasswordDialog onClose={() => setEditing(false)} onSaved={load.reload} />}
    </Card>
  );
}

function OfflinePasswordDialog({ onClose, onSaved }: { onClose: () => void; onSaved: () => void }) {
  const maintenance = useMaintenance();
  const toast = useToast();
  // The password lives only here, and goes with the dialog.
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const problems = offlinePasswordProblems(password, confirm);
  const save = async () => {
    if (!problems.ready || saving) return;
    setSaving(true);
    setFailure(null);
    try {
      await maintenance.setOfflinePassword(password);
      setPassword('');
      setConfirm('');
      toast('Offline password saved');
      onSaved();
      onClose();
    } catch (error) {
      setFailure({ error });
      setSaving(false);
    }
  };
  return (
    <Modal
      title="Offline password"
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={saving} disabled={!problems.ready}>
            Save password
          </Button>
        </>
      }
    >
      <Field label="Password" error={problems.password}>
        {(id) => (
          <input id={id} type="password" autoComplete="new-password" value={password} onInput={(e) => setPassword(e.currentTarget.value)} />
        )}
      </Field>
      <Field label="Confirm password" error={problems.confirm}>
        {(id) => (
          <input id={id} type="password" autoComplete="new-password" value={confirm} onInput={(e) => setConfirm(e.currentTarget.value)} />
        )}
      </Field>
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}
