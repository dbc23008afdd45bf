// Storage: the recorder's disks, which camera records where, adding and
// retiring disks, and the footage moves between them.
import { answer, bool, count, flag, id, isObject, listOr, needed, nullable, num, oneOf, or, record, str, text } from './decode';
import { absent, p, type Body, type Requests } from './request';

export interface StorageVolume {
  id: string;
  name?: string;
  mount_path: string;
  status: string;
  condition?: 'ok' | 'missing' | 'not_responding' | 'read_only' | 'unprotected';
  condition_detail?: string;
  condition_since?: string;
  state?: string;
  is_default: boolean;
  network?: boolean;
  /** False for a recording rule's own folder (listed, not managed). */
  registered?: boolean;
  can_remove?: boolean;
  foreign_marker?: boolean;
  capacity_bytes: number;
  used_bytes: number;
  write_bytes_per_second?: number;
  cameras_recording?: number;
  cameras_with_footage?: number;
  orphan_folders?: number;
  blocked_cameras?: number;
}

export interface StorageAssignment {
  camera_id: string;
  volume_id: string;
  blocked: boolean;
  previous_volume_ids: string[];
}

export interface StorageAssignments {
  default_volume_id: string;
  items: StorageAssignment[];
}

export interface StorageBreakdown {
  total_bytes: number;
  segment_count: number;
  /** `camera_id` may hold a camera's id or its stream path. */
  by_camera: { camera_id: string; byte_size: number }[];
}

export interface VolumeCandidate {
  path: string;
  fs_type: string;
  network: boolean;
  read_only: boolean;
  not_responding: boolean;
  volume_id?: string | null;
  capacity_bytes: number;
  free_bytes: number;
}

export interface VolumeNote {
  code: string;
  message: string;
}

export interface VolumeTest {
  ok: boolean;
  path: string;
  mount_point: string;
  fs_type: string;
  network: boolean;
  read_only: boolean;
  capacity_bytes: number;
  free_bytes: number;
  write_mbps: number;
  read_mbps: number;
  entries: number;
  marker?: string;
  refusals: VolumeNote[];
  warnings: VolumeNote[];
}

export interface StorageMove {
  id: string;
  kind: string;
  state: 'queued' | 'running' | 'paused' | 'waiting' | 'failed' | 'cancelled' | 'done';
  stage?: 'planning' | 'footage' | 'exports' | 'finishing';
  speed: 'gentle' | 'normal' | 'fast';
  from_volume_id: string;
  to_volume_id?: string;
  camera_id?: string;
  current_camera_id?: string;
  bytes_total: number;
  bytes_done: number;
  eta_seconds?: number;
  files_done: number;
  files_skipped: number;
  room_bytes?: number;
  error?: { code: string; message: string };
  left_behind?: { files: number; bytes: number };
  finished_at?: string;
  updated_at?: string;
}

/** The answer of switching a camera's disk. */
export interface CameraVolumeAnswer {
  assignment?: StorageAssignment;
  /** The move that carries the camera's older footage over, when one started. */
  move?: StorageMove;
  /** The camera's older footage was already being moved. */
  move_existing?: boolean;
  /** Why no move started, in the recorder's words. */
  move_error?: string;
}

/** What removing recordings past their time limit took away. */
export interface RetentionSweep {
  swept?: { segments?: number; events?: number; clips?: number };
}

const CONDITIONS = ['ok', 'missing', 'not_responding', 'read_only', 'unprotected'] as const;

export const storageVolume = record<StorageVolume>({
  id,
  name: text,
  mount_path: str,
  status: str,
  condition: oneOf(...CONDITIONS),
  condition_detail: text,
  condition_since: text,
  state: text,
  is_default: flag,
  network: bool,
  registered: bool,
  can_remove: bool,
  foreign_marker: bool,
  capacity_bytes: count,
  used_bytes: count,
  write_bytes_per_second: num,
  cameras_recording: num,
  cameras_with_footage: num,
  orphan_folders: num,
  blocked_cameras: num,
});

const assignment = record<StorageAssignment>({
  camera_id: needed(text, 'camera_id'),
  volume_id: str,
  blocked: flag,
  previous_volume_ids: listOr(text),
});

const storageAssignments = answer(
  (a): StorageAssignments => ({
    // The default disk may come as a number from some recorders; it is an id all the same.
    default_volume_id: isObject(a) && (typeof a.default_volume_id === 'string' || num(a.default_volume_id) !== undefined) ? String(a.default_volume_id) : '',
    items: listOr(assignment)(isObject(a) ? a.items : undefined),
  }),
  'camera disks',
);

const storageBreakdown = record<StorageBreakdown>({
  total_bytes: count,
  segment_count: count,
  by_camera: listOr(record<StorageBreakdown['by_camera'][number]>({ camera_id: str, byte_size: count })),
});

const volumeCandidate = record<VolumeCandidate>({
  path: needed(text, 'path'),
  fs_type: str,
  network: flag,
  read_only: flag,
  not_responding: flag,
  volume_id: nullable(text),
  capacity_bytes: count,
  free_bytes: count,
});

const volumeNote = record<VolumeNote>({ code: str, message: str });

export const volumeTest = answer(
  record<VolumeTest>({
    ok: flag,
    path: str,
    mount_point: str,
    fs_type: str,
    network: flag,
    read_only: flag,
    capacity_bytes: count,
    free_bytes: count,
    write_mbps: count,
    read_mbps: count,
    entries: count,
    marker: text,
    refusals: listOr(volumeNote),
    warnings: listOr(volumeNote),
  }),
  'a disk test',
);

export const storageMove = record<StorageMove>({
  id,
  kind: str,
  // A state this console does not know is shown as waiting: the move is neither running nor finished as far as it can tell.
  state: or(oneOf('queued', 'running', 'paused', 'waiting', 'failed', 'cancelled', 'done'), 'waiting'),
  stage: oneOf('planning', 'footage', 'exports', 'finishing'),
  speed: or(oneOf('gentle', 'normal', 'fast'), 'normal'),
  from_volume_id: str,
  to_volume_id: text,
  camera_id: text,
  current_camera_id: text,
  bytes_total: count,
  bytes_done: count,
  eta_seconds: num,
  files_done: count,
  files_skipped: count,
  room_bytes: num,
  error: record<NonNullable<StorageMove['error']>>({ code: str, message: str }),
  left_behind: record<NonNullable<StorageMove['left_behind']>>({ files: count, bytes: count }),
  finished_at: text,
  updated_at: text,
});

const cameraVolumeAnswer = record<CameraVolumeAnswer>({
  assignment,
  move: storageMove,
  move_existing: bool,
  move_error: text,
});

const retentionSweep = record<RetentionSweep>({
  swept: record<NonNullable<RetentionSweep['swept']>>({ segments: num, events: num, clips: num }),
});


export function storageApi({ get, post, put, patch, del, list }: Requests) {
  return {
    volumes: () => list('/v1/storage-volumes?items_per_page=100', storageVolume, 'disks'),
    storageBreakdown: () => get('/v1/storage-volumes/breakdown', answer(storageBreakdown, 'the storage breakdown')),
    storageAssignments: () => absent(get('/v1/storage-assignments', storageAssignments), null),
    volumeCandidates: () => list('/v1/storage-volumes/candidates', volumeCandidate, 'disk candidates'),
    testVolume: (path: string, create: boolean) => post('/v1/storage-volumes/test', { path, create }, volumeTest),
    addVolume: (body: Body) => post('/v1/storage-volumes', body),
    updateVolume: (id: string, body: Body) => patch(p`/v1/storage-volumes/${id}`, body),
    adoptVolume: (id: string, takeOver = false) =>
      post(p`/v1/storage-volumes/${id}/adopt`, takeOver ? { confirm: true, take_over: true } : { confirm: true }),
    retireVolume: (id: string, toVolume?: string | null) =>
      post(p`/v1/storage-volumes/${id}/retire`, toVolume ? { to_volume_id: toVolume } : {}),
    restoreVolume: (id: string) => post(p`/v1/storage-volumes/${id}/restore`, undefined),
    removeVolume: async (id: string): Promise<void> => {
      await del(p`/v1/storage-volumes/${id}`);
    },
    setCameraVolume: (camera: string, body: Body) =>
      put(p`/v1/storage-assignments/${camera}`, body, answer(cameraVolumeAnswer, 'the camera’s disk')),
    storageMoves: () => absent(list('/v1/storage-moves', storageMove, 'footage moves'), [] as StorageMove[]),
    startStorageMove: (body: Body) => post('/v1/storage-moves', body),
    pauseStorageMove: (id: string) => post(p`/v1/storage-moves/${id}/pause`, undefined),
    resumeStorageMove: (id: string, speed?: string | number | null) =>
      post(p`/v1/storage-moves/${id}/resume`, speed != null ? { speed } : {}),
    cancelStorageMove: (id: string) => post(p`/v1/storage-moves/${id}/cancel`, undefined),
    retentionSweep: () => post('/v1/system/retention-sweep', undefined, answer(retentionSweep, 'a clean-up')),
  };
}
