// Making one camera record to another disk, and moving its footage along.
import { useState } from 'preact/hooks';
import { Button, ErrorNotice, Modal, Notice, Switch, useToast } from '../kit';
import { formatBytes } from '../core/wasm';
import { useConsoleAccess } from '../core/state';
import { useDialogAction } from '../kit/useDialogAction';
import { MOVE_EXPLANATION, shortfall, shortfallText, type Shortfall } from '../common/storage/moves';
import { SpeedField } from './SpeedField';
import type { CameraVolumeAnswer, MoveSpeed } from '../core/storage/types';

export interface SwitchDiskDialogProps {
  camera: { id: string; name: string };
  /** The disk it records to now, when there is one. */
  from: { id: string; name: string } | null;
  to: { id: string; name: string };
  onClose: () => void;
  onDone: () => void;
}

export function switchToast(camera: string, to: string, answer: CameraVolumeAnswer): string {
  const head = `${camera} now records to ${to}.`;
  if (answer.move_existing) return `${head} Its older footage is already being moved.`;
  if (answer.move) return `${head} Move started.`;
  if (answer.move_error) return `${head} ${answer.move_error}`;
  return head;
}

export function SwitchDiskDialog({ camera, from, to, onClose, onDone }: SwitchDiskDialogProps) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const [move, setMove] = useState(true);
  const [speed, setSpeed] = useState<MoveSpeed>('normal');
  const [short, setShort] = useState<Shortfall | null>(null);
  const action = useDialogAction();
  let answer: CameraVolumeAnswer = {};
  const submit = () =>
    action.run(
      async () => {
        answer = (await api.setCameraVolume(camera.id, { volume_id: to.id, move, ...(move ? { speed } : {}) })) ?? {};
      },
      () => {
        toast(switchToast(camera.name, to.name, answer));
        onDone();
        const gap = answer.move ? shortfall(answer.move) : null;
        if (gap) setShort(gap);
        else onClose();
      },
    );
  const title = `Record ${camera.name} to ${to.name}`;
  if (short) {
    return (
      <Modal title={title} onClose={onClose} footer={<Button onClick={onClose}>Close</Button>}>
        <Notice tone="warn">{shortfallText(to.name, short, formatBytes)}</Notice>
      </Modal>
    );
  }
  return (
    <Modal
      title={title}
      onClose={onClose}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button variant="primary" busy={action.busy} onClick={submit}>
            {move ? 'Switch and move' : 'Switch'}
          </Button>
        </>
      }
    >
      <p>The camera stops recording for about two seconds while it switches.</p>
      <div class="storage-setting">
        <Switch label="Move the footage already recorded too" checked={move} onChange={setMove} />
        <p class="field-hint">
          {move
            ? from
              ? `From ${from.name} to ${to.name}. ${MOVE_EXPLANATION}`
              : MOVE_EXPLANATION
            : 'Leave it where it is. It stays playable and is removed on the usual schedule.'}
        </p>
      </div>
      {move && <SpeedField value={speed} onChange={setSpeed} />}
      {action.failed && <ErrorNotice error={action.error} />}
    </Modal>
  );
}
