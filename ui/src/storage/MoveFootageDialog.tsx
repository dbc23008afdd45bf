// Emptying a disk: each camera's footage goes to the disk it records to,
// and optionally the saved clips and case exports to a chosen disk.
import { useState } from 'preact/hooks';
import { Button, ErrorNotice, Field, Modal, Notice, Switch, useToast } from '../kit';
import { useConsoleAccess } from '../core/state';
import { TargetSelect } from './DiskDialogs';
import { useDialogAction } from '../kit/useDialogAction';
import { grouped, num } from '../core/storage/counts';
import { MOVE_EXPLANATION } from '../common/storage/moves';
import { SpeedField } from './SpeedField';
import { displayName, noTargetWarning, targetsFor } from '../common/storage/volumes';
import type { MoveSpeed, StorageVolume } from '../core/storage/types';

export interface MoveFootageDialogProps {
  volume: StorageVolume;
  volumes: StorageVolume[];
  onClose: () => void;
  onDone: () => void;
}

function targetFieldLabel(cameras: number, exports: boolean): string {
  if (cameras === 0) return 'Saved clips and case exports go to';
  const who = cameras === 1 ? 'The camera that records here' : `The ${grouped(cameras)} cameras that record here`;
  if (exports) return `${who}, and the saved clips and case exports, go to`;
  return `${who}${cameras === 1 ? ' records to' : ' record to'}`;
}

export function MoveFootageDialog({ volume, volumes, onClose, onDone }: MoveFootageDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const name = displayName(volume);
  const cameras = num(volume.cameras_recording);
  const { targets, first } = targetsFor(volume, volumes);
  const [target, setTarget] = useState(first);
  const [exports, setExports] = useState(false);
  const [speed, setSpeed] = useState<MoveSpeed>('normal');
  const action = useDialogAction();
  const needed = cameras > 0 || exports;
  const missing = needed && targets.length === 0;
  const start = () =>
    action.run(
      () =>
        api.startStorageMove({
          from_volume_id: volume.id,
          ...(needed ? { to_volume_id: target } : {}),
          include_exports: exports,
          speed,
        }),
      () => {
        toast('Move started.');
        onDone();
        onClose();
      },
    );
  return (
    <Modal
      title={`Move footage off ${name}`}
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button variant="primary" busy={action.busy} disabled={missing} onClick={start}>
            Move footage
          </Button>
        </>
      }
    >
      <p>{`Each camera's footage on this disk goes to the disk that camera records to. ${MOVE_EXPLANATION}`}</p>
      <div class="storage-setting">
        <Switch label="Also move saved clips and case exports" checked={exports} onChange={setExports} />
        <p class="field-hint">Pictures of events are not moved. Whatever is left on the disk is counted when the move ends.</p>
      </div>
      {missing && (
        <Notice tone="warn">
          {`${cameras > 0 ? noTargetWarning(cameras) : 'No other disk can take the saved clips now.'} Add a disk, or bring one back, first.`}
        </Notice>
      )}
      {needed && targets.length > 0 && (
        <Field label={targetFieldLabel(cameras, exports)} hint={cameras > 0 ? 'They stop recording for about two seconds while they switch.' : undefined}>
          {(id) => <TargetSelect id={id} targets={targets} value={target} onChange={setTarget} />}
        </Field>
      )}
      <SpeedField value={speed} onChange={setSpeed} />
      <p>{`${name} stays on the list. Retire it, or remove it from the list, once the move has finished.`}</p>
      {action.failed && <ErrorNotice error={action.error} />}
    </Modal>
  );
}
