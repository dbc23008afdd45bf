// Renaming and retiring a disk.
import { useState } from 'preact/hooks';
import { Button, ErrorNotice, Field, LimitedText, Modal, Notice, useToast } from '../kit';
import { useConsoleAccess } from '../core/state';
import { useDialogAction } from '../kit/useDialogAction';
import { num } from '../core/storage/counts';
import { diskNameError, displayName, noTargetWarning, NAME_LIMIT, targetLabel, targetsFor } from '../common/storage/volumes';
import type { StorageVolume } from '../core/storage/types';

interface DialogProps {
  volume: StorageVolume;
  onClose: () => void;
  onDone: () => void;
}

export function RenameDiskDialog({ volume, onClose, onDone }: DialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  // An unnamed disk starts from its mount path, as its name is shown.
  const [text, setText] = useState(displayName(volume));
  const [tried, setTried] = useState(false);
  const action = useDialogAction();
  const problem = diskNameError(text);
  const save = () => {
    setTried(true);
    if (problem) return;
    const name = text.trim();
    if (name === volume.name) {
      onClose();
      return;
    }
    void action.run(
      () => api.updateVolume(volume.id, { name }),
      () => {
        toast('Disk renamed.');
        onDone();
        onClose();
      },
    );
  };
  return (
    <Modal
      title="Rename disk"
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={action.busy}>
            Save
          </Button>
        </>
      }
    >
      <Field label="Name" hint={volume.mount_path} error={tried ? problem : null}>
        {(id) => (
          <LimitedText id={id} limit={NAME_LIMIT} value={text} onChange={setText} />
        )}
      </Field>
      {action.failed && <ErrorNotice error={action.error} />}
    </Modal>
  );
}

export function RetireDiskDialog({ volume, volumes, onClose, onDone }: DialogProps & { volumes: StorageVolume[] }) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const cameras = num(volume.cameras_recording);
  const { targets, first } = targetsFor(volume, volumes);
  const [target, setTarget] = useState(first);
  const action = useDialogAction();
  const blocked = cameras > 0 && targets.length === 0;
  const retire = () =>
    action.run(
      () => api.retireVolume(volume.id, cameras > 0 ? target : null),
      () => {
        toast('Disk retired.');
        onDone();
        onClose();
      },
    );
  return (
    <Modal
      title={`Retire ${displayName(volume)}?`}
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button variant="danger-solid" busy={action.busy} disabled={blocked} onClick={retire}>
            Retire disk
          </Button>
        </>
      }
    >
      <p>Nothing new will be recorded to this disk. What is on it stays playable and is still removed on the usual schedule. Nothing is deleted now.</p>
      {blocked && <Notice tone="warn">{`${noTargetWarning(cameras)} Add a disk, or bring one back, first.`}</Notice>}
      {cameras > 0 && targets.length > 0 && (
        <Field
          label={cameras === 1 ? 'The camera that records here records to' : `The ${cameras.toLocaleString('en-US')} cameras that record here record to`}
          hint="They stop recording for about two seconds while they switch. Their older footage stays on this disk."
        >
          {(id) => <TargetSelect id={id} targets={targets} value={target} onChange={setTarget} />}
        </Field>
      )}
      {action.failed && <ErrorNotice error={action.error} />}
    </Modal>
  );
}

export function TargetSelect({ id, targets, value, onChange }: { id: string; targets: StorageVolume[]; value: string; onChange: (id: string) => void }) {
  return (
    <select id={id} value={value} onChange={(e) => onChange(e.currentTarget.value)}>
      {targets.map((t) => (
        <option key={t.id} value={t.id}>
          {targetLabel(t)}
        </option>
      ))}
    </select>
  );
}
