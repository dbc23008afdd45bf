// The "Disks" card: every disk with its state and actions, then the footage
// moves under way or ended today.
import { Plus } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { Button, Card, ConfirmDialog, EmptyState, useErrorToast, useToast } from '../kit';
import { useNow } from '../core/loaders';
import type { CameraView } from '../core/state';
import { useConsoleAccess } from '../core/state';
import { AddDiskDialog } from './AddDiskDialog';
import { RenameDiskDialog, RetireDiskDialog } from './DiskDialogs';
import { DiskRow, PlainDiskRow } from './DiskRow';
import { MoveFootageDialog } from './MoveFootageDialog';
import { MoveRow } from './MoveRow';
import { shownMoves } from '../common/storage/moves';
import { displayName, type DiskAction } from '../common/storage/volumes';
import type { StorageAssignments, StorageMove, StorageVolume } from '../core/storage/types';

export interface DisksPanelProps {
  volumes: StorageVolume[];
  assignments: StorageAssignments | null;
  moves: StorageMove[];
  cameras: CameraView[];
  onChanged: () => void;
}

type Open = { action: DiskAction | 'add'; volume: StorageVolume | null } | null;

// The "ago" figures in the notices need no finer clock than this.
const CLOCK_MS = 30_000;

export function DisksPanel({ volumes, assignments, moves, cameras, onChanged }: DisksPanelProps) {
  const { api, can } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const now = useNow(CLOCK_MS);
  const [open, setOpen] = useState<Open>(null);
  const manage = assignments != null && can('storage.manage');
  const cameraName = (id: string) => cameras.find((c) => c.id === id)?.name;
  const close = () => setOpen(null);

  const onAction = (action: DiskAction, volume: StorageVolume) => {
    if (action === 'bring-back') {
      api.restoreVolume(volume.id).then(
        () => {
          toast(`${displayName(volume)} is in use again.`);
          onChanged();
        },
        errorToast,
      );
      return;
    }
    setOpen({ action, volume });
  };

  const volume = open?.volume;
  return (
    <Card
      title="Disks"
      actions={
        manage && (
          <Button small icon={Plus} onClick={() => setOpen({ action: 'add', volume: null })}>
            Add a disk
          </Button>
        )
      }
    >
      {volumes.length === 0 && <EmptyState title="No disk found">The recorder has nowhere to record to yet.</EmptyState>}
      <ul class="disk-list">
        {assignments == null
          ? volumes.map((v) => <PlainDiskRow key={v.id} volume={v} />)
          : volumes.map((v) => (
              <DiskRow
                key={v.id}
                volume={v}
                moves={moves}
                assignments={assignments}
                cameraName={cameraName}
                manage={manage}
                now={now}
                onAction={onAction}
              />
            ))}
        {assignments != null &&
          shownMoves(moves, now).map((m) => <MoveRow key={m.id} move={m} volumes={volumes} manage={manage} onChanged={onChanged} />)}
      </ul>
      {open?.action === 'add' && <AddDiskDialog onClose={close} onAdded={onChanged} />}
      {volume && open?.action === 'rename' && <RenameDiskDialog volume={volume} onClose={close} onDone={onChanged} />}
      {volume && open?.action === 'retire' && <RetireDiskDialog volume={volume} volumes={volumes} onClose={close} onDone={onChanged} />}
      {volume && open?.action === 'move-off' && <MoveFootageDialog volume={volume} volumes={volumes} onClose={close} onDone={onChanged} />}
      {volume && open?.action === 'make-default' && (
        <ConfirmDialog
          title={`Make ${displayName(volume)} the default?`}
          confirm="Make default"
          onClose={close}
          onConfirm={async () => {
            await api.updateVolume(volume.id, { is_default: true });
            toast('Now the default disk.');
            onChanged();
          }}
        >
          {`New cameras will record to ${displayName(volume)}. Cameras that record now stay on the disk they use; choose another disk for one under Cameras below.`}
        </ConfirmDialog>
      )}
      {volume && open?.action === 'take-back' && <TakeBackDialog volume={volume} onClose={close} onChanged={onChanged} />}
      {volume && open?.action === 'remove' && (
        <ConfirmDialog
          danger
          title={`Remove ${displayName(volume)} from the list?`}
          confirm="Remove from list"
          onClose={close}
          onConfirm={async () => {
            await api.removeVolume(volume.id);
            toast('Disk removed from the list.');
            onChanged();
          }}
        >
          This only takes the disk off the list. No file is deleted.
        </ConfirmDialog>
      )}
    </Card>
  );
}

function TakeBackDialog({ volume, onClose, onChanged }: { volume: StorageVolume; onClose: () => void; onChanged: () => void }) {
  const { api } = useConsoleAccess();
  const toast = useToast();
  const foreign = volume.foreign_marker === true;
  const path = volume.mount_path;
  const text = foreign
    ? `The marker file in ${path} belongs to another recorder, or cannot be read. Using this folder here takes it from that recorder: it stops recording to it, and its footage there may be removed when this disk gets full. Do this only if no other recorder uses this folder any more.`
    : volume.condition === 'missing'
      ? `The recorder writes a new marker file into ${path} and records there again. Do this if you replaced the disk, or if the folder that is there now is the right one. Footage that was on the old disk will not be listed.`
      : `The recorder checks ${path} again and writes its marker file there, so it can tell this disk from an empty folder if the disk goes missing.`;
  return (
    <ConfirmDialog
      danger={foreign}
      title={foreign ? 'Take this folder from the other recorder?' : 'Use this folder anyway?'}
      confirm={foreign ? 'Take over the folder' : 'Use this folder'}
      onClose={onClose}
      onConfirm={async () => {
        await api.adoptVolume(volume.id, foreign);
        toast(`${displayName(volume)} is in use again.`);
        onChanged();
      }}
    >
      {text}
    </ConfirmDialog>
  );
}
