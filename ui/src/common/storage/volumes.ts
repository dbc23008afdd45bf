// What a disk row shows and allows, decided from the recorder's records
// alone: it does no I/O and reads no clock (the caller passes `now`).
import type { Tone } from '../../kit';
import { countText } from '../../kit/textLimit';
import { formatSpan } from '../../core/wasm';
import { count, grouped, joinNames, num } from '../../core/storage/counts';
import { isMoveActive } from './moves';
import type { StorageAssignments, StorageMove, StorageVolume } from '../../core/storage/types';

export function displayName(volume: StorageVolume): string {
  const name = typeof volume.name === 'string' ? volume.name.trim() : '';
  return name || volume.mount_path;
}

export const conditionOf = (volume: StorageVolume): string => volume.condition || 'ok';
export const isRetired = (volume: StorageVolume): boolean => volume.state === 'retired';
export const isRegistered = (volume: StorageVolume): boolean => volume.registered !== false;

export function isUsable(volume: StorageVolume): boolean {
  return isRegistered(volume) && !isRetired(volume) && conditionOf(volume) === 'ok';
}

export interface Label {
  text: string;
  tone: Tone;
}

const STATUS: Record<string, Label> = {
  healthy: { text: 'Healthy', tone: 'ok' },
  degraded: { text: 'Degraded', tone: 'warn' },
  read_only: { text: 'Read only', tone: 'warn' },
  full: { text: 'Full', tone: 'danger' },
  missing: { text: 'Missing', tone: 'danger' },
};

export function statusLabel(status: string | undefined): Label {
  const word = status ?? '';
  return Object.hasOwn(STATUS, word) ? STATUS[word] : { text: word, tone: 'warn' };
}

export function conditionBadge(volume: StorageVolume): Label {
  const condition = conditionOf(volume);
  if (condition === 'not_responding') return { text: 'Not responding', tone: 'danger' };
  if (condition === 'missing') return STATUS.missing;
  if (condition === 'unprotected' && volume.status === 'healthy') return { text: 'Unprotected', tone: 'warn' };
  return statusLabel(volume.status);
}

const involves = (move: StorageMove, id: string) => move.from_volume_id === id || move.to_volume_id === id;

/** The badges of a full disk row, in their order. */
export function diskBadges(volume: StorageVolume, moves: StorageMove[]): Label[] {
  const badges: Label[] = [];
  if (volume.is_default) badges.push({ text: 'Default', tone: 'info' });
  if (volume.network) badges.push({ text: 'Network share', tone: 'neutral' });
  if (isRetired(volume)) badges.push({ text: 'Retired', tone: 'neutral' });
  if (moves.some((m) => isMoveActive(m) && involves(m, volume.id))) badges.push({ text: 'Moving footage', tone: 'info' });
  badges.push(conditionBadge(volume));
  return badges;
}

/** The line under a disk saying who records there and what else is on it. */
export function diskSummary(volume: StorageVolume): string {
  if (!isRegistered(volume)) return "A recording rule's own folder. It is listed here, but cannot be managed.";
  const parts: string[] = [];
  const recording = num(volume.cameras_recording);
  const older = num(volume.cameras_with_footage);
  const orphans = num(volume.orphan_folders);
  if (recording > 0) parts.push(`${grouped(recording)} ${recording === 1 ? 'camera records' : 'cameras record'} here`);
  if (older > 0) {
    if (recording > 0) parts.push(`${grouped(older)} more ${older === 1 ? 'has' : 'have'} older footage here`);
    else parts.push(`${count(older, 'camera has', 'cameras have')} older footage here`);
  }
  if (orphans > 0) parts.push(`${count(orphans, 'folder', 'folders')} of removed cameras`);
  if (parts.length > 0) return parts.join(' · ');
  return isRetired(volume) ? 'Nothing is recorded here' : 'No camera records here yet';
}

/** The sentence about the cameras that stopped because this disk is missing. */
export function blockedSentence(
  volume: StorageVolume,
  assignments: StorageAssignments | null | undefined,
  cameraName: (id: string) => string | undefined,
): string {
  const blocked = (assignments?.items ?? []).filter((a) => a.blocked && a.volume_id === volume.id);
  const n = typeof volume.blocked_cameras === 'number' ? volume.blocked_cameras : blocked.length;
  if (n <= 0) return 'No camera records to it now.';
  let text = n === 1 ? '1 camera that records to it has stopped recording' : `${grouped(n)} cameras that record to it have stopped recording`;
  if (blocked.length >= 1 && blocked.length <= 4) {
    text += ` (${joinNames(blocked.map((a) => cameraName(a.camera_id) ?? a.camera_id))})`;
  }
  return text + (n === 1 ? '. It starts again by itself when the disk is back.' : '. They start again by themselves when the disk is back.');
}

export interface ConditionNotice {
  tone: Tone;
  lines: string[];
}

const CONTAINER_NOTE =
  'If the recorder runs in a container, it sees a disk that was mounted again only if the container was given the disk with mount propagation. Otherwise restart the container once the disk is back.';
const REPLACED_NOTE =
  'If you replaced the disk, or the folder that is there now is the right one, choose Use this folder anyway. Footage that was on the old disk will not be listed.';

export function conditionNotice(
  volume: StorageVolume,
  assignments: StorageAssignments | null | undefined,
  cameraName: (id: string) => string | undefined,
  manage: boolean,
  now: number,
): ConditionNotice | null {
  const detail = typeof volume.condition_detail === 'string' ? volume.condition_detail.trim() : '';
  switch (conditionOf(volume)) {
    case 'missing': {
      const lines = [`This disk is not there. ${blockedSentence(volume, assignments, cameraName)}`];
      if (detail) lines.push(detail);
      lines.push(CONTAINER_NOTE);
      if (manage) lines.push(REPLACED_NOTE);
      return { tone: 'danger', lines };
    }
    case 'not_responding': {
      const since = volume.condition_since ? Date.parse(volume.condition_since) : NaN;
      const first = Number.isNaN(since)
        ? 'This disk is not answering.'
        : `This disk has not answered for ${formatSpan(Math.max(0, now - since))}.`;
      return { tone: 'warn', lines: [`${first} Footage on it cannot be played until it does.`] };
    }
    case 'unprotected':
      return {
        tone: 'warn',
        lines: ['The recorder could not write its marker file here, so it cannot tell this disk from an empty folder if the disk goes missing.'],
      };
    case 'read_only':
      return { tone: 'warn', lines: [detail || 'The disk is mounted read-only, so nothing can be recorded to it.'] };
    default:
      return null;
  }
}

export type DiskAction = 'rename' | 'make-default' | 'move-off' | 'bring-back' | 'retire' | 'take-back' | 'remove';

export interface DiskMenuItem {
  action: DiskAction;
  label: string;
  disabled?: boolean;
  danger?: boolean;
  divider?: boolean;
}

/** The actions menu of a disk, in its order, with what is disabled. */
export function diskMenu(volume: StorageVolume, moves: StorageMove[]): DiskMenuItem[] {
  const items: DiskMenuItem[] = [{ action: 'rename', label: 'Rename' }];
  if (!volume.is_default) {
    items.push({ action: 'make-default', label: 'Make default', disabled: !isUsable(volume) });
    const emptying = moves.some((m) => isMoveActive(m) && m.from_volume_id === volume.id);
    items.push({ action: 'move-off', label: 'Move footage off this disk…', disabled: emptying });
  }
  if (isRetired(volume)) items.push({ action: 'bring-back', label: 'Bring back' });
  else items.push({ action: 'retire', label: 'Retire…', disabled: !!volume.is_default });
  const condition = conditionOf(volume);
  if (condition === 'missing' || condition === 'unprotected') items.push({ action: 'take-back', label: 'Use this folder anyway' });
  if (volume.can_remove) items.push({ action: 'remove', label: 'Remove from list', danger: true, divider: true });
  return items;
}

/** The other usable disks, and the one chosen first: the default among them, else the first. */
export function targetsFor(volume: StorageVolume, volumes: StorageVolume[]): { targets: StorageVolume[]; first: string } {
  const targets = volumes.filter((v) => v.id !== volume.id && isUsable(v));
  const first = targets.find((v) => v.is_default) ?? targets[0];
  return { targets, first: first?.id ?? '' };
}

export const targetLabel = (volume: StorageVolume): string => displayName(volume) + (volume.is_default ? ' (default)' : '');

/** "1 camera records to this disk, and no other disk can take it now." */
export function noTargetWarning(cameras: number): string {
  return `${cameras === 1 ? '1 camera records' : `${grouped(cameras)} cameras record`} to this disk, and no other disk can take ${cameras === 1 ? 'it' : 'them'} now.`;
}

/** "{used} of {capacity}", or only the used size when the capacity is unknown. */
export function usedOfCapacity(volume: StorageVolume, format: (bytes: number) => string): string {
  const capacity = num(volume.capacity_bytes);
  const used = format(num(volume.used_bytes));
  return capacity > 0 ? `${used} of ${format(capacity)}` : used;
}

export const usedShare = (volume: StorageVolume): number => {
  const capacity = num(volume.capacity_bytes);
  return capacity > 0 ? num(volume.used_bytes) / capacity : 0;
};

export const NAME_LIMIT = 80;

/** The error of a disk name typed into the rename dialog, or null. */
export function diskNameError(text: string): string | null {
  const name = text.trim();
  if (!name) return 'Enter a name.';
  if (countText(name) > NAME_LIMIT) return 'A name can be at most 80 characters.';
  return null;
}
