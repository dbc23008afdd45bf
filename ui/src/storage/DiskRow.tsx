// One disk of the "Disks" card: its name and badges, usage, who records
// there, a notice about its condition and, for managers, its actions.
import { MoreHorizontal } from 'lucide-preact';
import { Badge, DropdownMenu, IconButton, Meter, Notice } from '../kit';
import { formatBytes } from '../core/wasm';
import {
  conditionNotice,
  diskBadges,
  diskMenu,
  diskSummary,
  displayName,
  isRegistered,
  statusLabel,
  usedOfCapacity,
  usedShare,
  type DiskAction,
} from '../common/storage/volumes';
import type { StorageAssignments, StorageMove, StorageVolume } from '../core/storage/types';

/** A disk of an older recorder: no assignments, so nothing to manage. */
export function PlainDiskRow({ volume }: { volume: StorageVolume }) {
  const status = statusLabel(volume.status);
  return (
    <li class="disk-row">
      <div class="disk-line">
        <span class="disk-name">{volume.mount_path}</span>
        <Badge tone={status.tone}>{status.text}</Badge>
        <span class="disk-size">{usedOfCapacity(volume, formatBytes)}</span>
      </div>
      <Meter value={usedShare(volume)} tone="auto" label={`${volume.mount_path} used`} />
    </li>
  );
}

export interface DiskRowProps {
  volume: StorageVolume;
  moves: StorageMove[];
  assignments: StorageAssignments | null;
  cameraName: (id: string) => string | undefined;
  manage: boolean;
  now: number;
  onAction: (action: DiskAction, volume: StorageVolume) => void;
}

export function DiskRow({ volume, moves, assignments, cameraName, manage, now, onAction }: DiskRowProps) {
  const name = displayName(volume);
  const notice = conditionNotice(volume, assignments, cameraName, manage, now);
  return (
    <li class="disk-row">
      <div class="disk-line">
        <div class="disk-titles">
          <div class="disk-title">
            <span class="disk-name">{name}</span>
            {diskBadges(volume, moves).map((b) => (
              <Badge key={b.text} tone={b.tone}>
                {b.text}
              </Badge>
            ))}
          </div>
          {volume.mount_path !== name && <div class="disk-path">{volume.mount_path}</div>}
        </div>
        <span class="disk-size">{usedOfCapacity(volume, formatBytes)}</span>
        {manage && isRegistered(volume) && (
          <DropdownMenu
            trigger={(props) => <IconButton {...props} icon={MoreHorizontal} label={`Actions for ${name}`} />}
            items={diskMenu(volume, moves).map((item) => ({
              label: item.label,
              disabled: item.disabled,
              danger: item.danger,
              divider: item.divider,
              onSelect: () => onAction(item.action, volume),
            }))}
          />
        )}
      </div>
      <Meter value={usedShare(volume)} tone="auto" label={`${name} used`} />
      <p class="disk-summary">{diskSummary(volume)}</p>
      {notice && (
        <Notice tone={notice.tone}>
          {notice.lines.map((line, i) => (
            <p key={i}>{line}</p>
          ))}
        </Notice>
      )}
    </li>
  );
}
