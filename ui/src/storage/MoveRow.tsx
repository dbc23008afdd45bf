// One footage move under the disks: what it does, how far it is, and its
// pause, resume and cancel controls.
import { useState } from 'preact/hooks';
import { Badge, Button, ConfirmDialog, Meter, Notice, useErrorToast, useToast } from '../kit';
import { formatBytes } from '../core/wasm';
import { useConsoleAccess, useConsoleCameras } from '../core/state';
import { num } from '../core/storage/counts';
import {
  isMoveActive,
  leftBehindText,
  moveBadge,
  moveNames,
  moveStatus,
  moveTitle,
  shortfall,
  shortfallText,
  SPEEDS,
  STOP_EXPLANATION,
} from '../common/storage/moves';
import { displayName } from '../common/storage/volumes';
import type { MoveSpeed, StorageMove, StorageVolume } from '../core/storage/types';

export interface MoveRowProps {
  move: StorageMove;
  volumes: StorageVolume[];
  manage: boolean;
  onChanged: () => void;
}

export function MoveRow({ move, volumes, manage, onChanged }: MoveRowProps) {
  const { api } = useConsoleAccess();
  const { camera } = useConsoleCameras();
  const toast = useToast();
  const errorToast = useErrorToast();
  const [busy, setBusy] = useState(false);
  const [speed, setSpeed] = useState<MoveSpeed>(move.speed ?? 'normal');
  const [asking, setAsking] = useState(false);
  const names = moveNames(volumes, (id) => camera(id)?.name, displayName);
  const title = moveTitle(move, names);
  const status = moveStatus(move, names, formatBytes);
  const gap = shortfall(move);
  const left = leftBehindText(move, names, formatBytes);
  const active = isMoveActive(move);

  const act = async (request: () => Promise<unknown>, done: string) => {
    setBusy(true);
    try {
      await request();
      toast(done);
      onChanged();
    } catch (error) {
      errorToast(error);
    } finally {
      setBusy(false);
    }
  };

  return (
    <li class="move-row">
      <div class="disk-line">
        <span class="disk-name">{title}</span>
        <Badge tone={status.tone}>{moveBadge(move)}</Badge>
      </div>
      <p class={`move-status ${status.tone}`}>{status.text}</p>
      {active && num(move.bytes_total) > 0 && (
        <Meter value={num(move.bytes_done) / num(move.bytes_total)} label={`${title}: moved so far`} />
      )}
      {gap && <Notice tone="warn">{shortfallText(names.volume(move.to_volume_id), gap, formatBytes)}</Notice>}
      {left && <Notice tone="info">{left}</Notice>}
      {manage && active && (
        <div class="move-controls">
          {move.state === 'paused' ? (
            <>
              <select aria-label="Speed when it carries on" value={speed} onChange={(e) => setSpeed(e.currentTarget.value as MoveSpeed)} disabled={busy}>
                {SPEEDS.map((s) => (
                  <option key={s.value} value={s.value}>
                    {s.label}
                  </option>
                ))}
              </select>
              <Button
                small
                busy={busy}
                onClick={() => act(() => api.resumeStorageMove(move.id, speed !== move.speed ? speed : null), 'Move carries on.')}
              >
                Resume
              </Button>
            </>
          ) : (
            <Button small busy={busy} onClick={() => act(() => api.pauseStorageMove(move.id), 'Move paused.')}>
              Pause
            </Button>
          )}
          <Button small variant="danger" disabled={busy} onClick={() => setAsking(true)}>
            Cancel
          </Button>
        </div>
      )}
      {asking && (
        <ConfirmDialog
          danger
          title="Cancel this move?"
          confirm="Cancel move"
          onClose={() => setAsking(false)}
          onConfirm={async () => {
            await api.cancelStorageMove(move.id);
            toast('Move cancelled.');
            onChanged();
          }}
        >
          {STOP_EXPLANATION}
        </ConfirmDialog>
      )}
    </li>
  );
}
