// What a footage move row shows, from the move record alone: it does no I/O
// and reads no clock (the caller passes `now`).
import type { Tone } from '../../kit';
import { count, grouped, num } from '../../core/storage/counts';
import type { MoveSpeed, StorageMove, StorageVolume } from '../../core/storage/types';

const ENDED = new Set(['done', 'failed', 'cancelled']);

export const isMoveActive = (move: StorageMove): boolean => !ENDED.has(move.state);

// Ended moves stay on the list for a day, so a move that finished overnight is still seen.
export const RECENT_MOVE_MS = 86_400_000;

/** The moves shown under the disks: active ones and those that ended within the last day, in list order. */
export function shownMoves(moves: StorageMove[], now: number): StorageMove[] {
  return moves.filter((m) => {
    if (isMoveActive(m)) return true;
    const ended = Date.parse(m.finished_at || m.updated_at || '');
    return !Number.isNaN(ended) && now - ended <= RECENT_MOVE_MS;
  });
}

export interface Shortfall {
  left: number;
  room: number;
}

export function shortfall(move: StorageMove): Shortfall | null {
  if (typeof move.room_bytes !== 'number' || !isMoveActive(move)) return null;
  const left = Math.max(0, num(move.bytes_total) - num(move.bytes_done));
  const room = Math.max(0, move.room_bytes);
  return left > 0 && room < left ? { left, room } : null;
}

export function shortfallText(toName: string, s: Shortfall, format: (bytes: number) => string): string {
  return `${toName} has room for about ${format(s.room)} of the ${format(s.left)}. The newest footage is moved first; the rest stays on the old disk, still playable, until it is removed on the usual schedule.`;
}

export const SPEEDS: { value: MoveSpeed; label: string; hint: string }[] = [
  { value: 'gentle', label: 'Gentle', hint: 'Copies about 30 GB an hour, leaving the most room for recording and playback.' },
  { value: 'normal', label: 'Normal', hint: 'Normal copies about 90 GB an hour.' },
  { value: 'fast', label: 'Fast', hint: 'As fast as the disks allow. On a small recorder this can slow down playback while it runs.' },
];

export const MOVE_EXPLANATION =
  'Footage is copied newest first, checked against the original, and only then removed from the old disk. You can keep using the recorder; this can take hours or days. Recordings keep the same times, but links to a single recording file made before the move stop working.';
export const STOP_EXPLANATION = 'Footage already moved stays on the new disk. The rest stays where it is and stays playable.';

/** "about 2 hours left" from the recorder's estimate in seconds. */
export function timeLeft(t: number): string {
  if (t < 90) return 'about a minute left';
  if (t < 3600) return `about ${Math.round(t / 60)} minutes left`;
  if (t < 48 * 3600) {
    const hours = Math.round(t / 3600);
    return hours === 1 ? 'about an hour left' : `about ${hours} hours left`;
  }
  return `about ${Math.round(t / 86_400)} days left`;
}

export interface MoveNames {
  volume: (id: string | null | undefined) => string;
  camera: (id: string | null | undefined) => string;
}

/** Names for a move row: a disk not on the list is "another disk", a camera not in the console "A removed camera". */
export function moveNames(volumes: StorageVolume[], cameraName: (id: string) => string | undefined, displayName: (v: StorageVolume) => string): MoveNames {
  return {
    volume: (id) => {
      const v = volumes.find((x) => x.id === id);
      return v ? displayName(v) : 'another disk';
    },
    camera: (id) => (id ? cameraName(id) ?? 'A removed camera' : ''),
  };
}

export function moveTitle(move: StorageMove, names: MoveNames): string {
  const running = move.state === 'running';
  let title: string;
  if (move.kind === 'camera') {
    const camera = names.camera(move.camera_id);
    title = isMoveActive(move)
      ? `${camera}: moving to ${names.volume(move.to_volume_id)}`
      : `${camera}: from ${names.volume(move.from_volume_id)} to ${names.volume(move.to_volume_id)}`;
  } else {
    title = `Emptying ${names.volume(move.from_volume_id)}`;
    if (running && move.stage === 'footage' && move.current_camera_id) title += ` · now ${names.camera(move.current_camera_id)}`;
  }
  if (running && move.stage === 'exports') title += ' · saved clips and case exports';
  return title;
}

export function moveAmount(move: StorageMove, format: (bytes: number) => string): string {
  return num(move.bytes_total) > 0 ? `${format(num(move.bytes_done))} of ${format(num(move.bytes_total))}` : '';
}

const errorText = (move: StorageMove): string => (typeof move.error?.message === 'string' ? move.error.message.trim() : '');

export function moveStatus(move: StorageMove, names: MoveNames, format: (bytes: number) => string): { text: string; tone: Tone } {
  const amount = moveAmount(move, format);
  switch (move.state) {
    case 'queued':
      return { text: 'Waiting its turn.', tone: 'neutral' };
    case 'running': {
      if (move.stage === 'planning') return { text: 'Working out what to move.', tone: 'neutral' };
      if (move.stage === 'finishing') return { text: 'Finishing.', tone: 'neutral' };
      const eta = num(move.eta_seconds);
      return { text: [amount, eta > 0 ? timeLeft(eta) : ''].filter(Boolean).join(' · '), tone: 'neutral' };
    }
    case 'paused':
      return { text: ['Paused.', amount].filter(Boolean).join(' '), tone: 'neutral' };
    case 'waiting':
      return { text: `Paused by the recorder. ${errorText(move) || 'It carries on by itself.'}`, tone: 'warn' };
    case 'failed':
      return { text: `Stopped. ${errorText(move) || 'The move could not go on.'} ${STOP_EXPLANATION}`, tone: 'danger' };
    case 'cancelled':
      return { text: `Cancelled. ${STOP_EXPLANATION}`, tone: 'neutral' };
    default: {
      const done = num(move.files_done);
      let text = done === 1 ? 'Moved 1 recording.' : `Moved ${grouped(done)} recordings.`;
      const skipped = num(move.files_skipped);
      if (move.kind === 'camera' && skipped > 0) {
        const from = names.volume(move.from_volume_id);
        text += skipped === 1 ? ` 1 recording stays on ${from}, still playable.` : ` ${grouped(skipped)} recordings stay on ${from}, still playable.`;
      }
      const full = move.error?.code === 'destination_full' && typeof move.error.message === 'string' && move.error.message !== '';
      if (full) text += ` ${move.error!.message}`;
      return { text, tone: full ? 'warn' : 'ok' };
    }
  }
}

const BADGES: Record<string, string> = {
  paused: 'Paused',
  waiting: 'Waiting',
  queued: 'Queued',
  failed: 'Stopped',
  cancelled: 'Cancelled',
  done: 'Done',
};

export const moveBadge = (move: StorageMove): string => (Object.hasOwn(BADGES, move.state) ? BADGES[move.state] : 'Moving');

/** What stayed on the source after a finished move, or null. */
export function leftBehindText(move: StorageMove, names: MoveNames, format: (bytes: number) => string): string | null {
  const files = num(move.left_behind?.files);
  if (move.state !== 'done' || files <= 0) return null;
  const full = move.error?.code === 'destination_full' ? 'footage and saved clips the other disk had no room for, ' : '';
  return `${count(files, 'file', 'files')} (${format(num(move.left_behind?.bytes))}) ${files === 1 ? 'is' : 'are'} still on ${names.volume(move.from_volume_id)}: ${full}pictures of events, footage of cameras that were removed, and files the recorder did not put there.`;
}
