// The disk one camera records to; choosing another opens the switch dialog.
import { useState } from 'preact/hooks';
import { Badge } from '../kit';
import { useConsoleAccess } from '../core/state';
import { SwitchDiskDialog } from './SwitchDiskDialog';
import { conditionOf, displayName, isRegistered, isRetired, isUsable } from '../common/storage/volumes';
import type { StorageAssignments, StorageVolume } from '../core/storage/types';

const CONDITION_WORDS: Record<string, string> = {
  ok: 'not ready',
  missing: 'missing',
  not_responding: 'not answering',
  read_only: 'read only',
  unprotected: 'unprotected',
};

export interface CameraDiskSelectProps {
  camera: { id: string; name: string };
  volumes: StorageVolume[];
  assignments: StorageAssignments;
  onChanged: () => void;
}

export function CameraDiskSelect({ camera, volumes, assignments, onChanged }: CameraDiskSelectProps) {
  const { can } = useConsoleAccess();
  const [switching, setSwitching] = useState<StorageVolume | null>(null);
  const assignment = assignments.items.find((a) => a.camera_id === camera.id);
  const currentId = assignment?.volume_id || assignments.default_volume_id;
  const current = volumes.find((v) => v.id === currentId);
  const currentName = current ? displayName(current) : 'A disk not on the list';
  const badge = assignment?.blocked ? <Badge tone="danger">Not recording: its disk is missing</Badge> : null;
  if (!can('storage.manage')) {
    return (
      <span class="camera-disk">
        {currentName} {badge}
      </span>
    );
  }
  const choices = volumes.filter((v) => isRegistered(v) && !isRetired(v));
  const optionText = (v: StorageVolume) => {
    let text = displayName(v);
    if (v.id === assignments.default_volume_id) text += ' (default)';
    if (v.id !== currentId && !isUsable(v)) {
      const condition = conditionOf(v);
      text += ` (${Object.hasOwn(CONDITION_WORDS, condition) ? CONDITION_WORDS[condition] : condition})`;
    }
    return text;
  };
  return (
    <span class="camera-disk">
      <select
        aria-label={`Disk ${camera.name} records to`}
        value={currentId}
        disabled={switching !== null}
        onChange={(e) => {
          const chosen = volumes.find((v) => v.id === e.currentTarget.value);
          e.currentTarget.value = currentId;
          if (chosen && chosen.id !== currentId) setSwitching(chosen);
        }}
      >
        {!choices.some((v) => v.id === currentId) && (
          <option value={currentId} disabled>
            {currentName}
          </option>
        )}
        {choices.map((v) => (
          <option key={v.id} value={v.id} disabled={v.id !== currentId && !isUsable(v)}>
            {optionText(v)}
          </option>
        ))}
      </select>
      {badge}
      {switching && (
        <SwitchDiskDialog
          camera={camera}
          from={current ? { id: current.id, name: currentName } : null}
          to={{ id: switching.id, name: displayName(switching) }}
          onClose={() => setSwitching(null)}
          onDone={onChanged}
        />
      )}
    </span>
  );
}
