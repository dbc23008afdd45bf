// Storage: the recorder's disks, which camera records where, adding and
// retiring disks, and the footage moves between them.
import { absent, fill, fillMember, isObject, items, p, type Body, type Done, type Requests } from './request';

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

export const volumeTest = (a: unknown): VolumeTest => fill<VolumeTest>(a, { refusals: [], warnings: [] });

const assignment = (item: unknown) => fill<StorageAssignment>(item, { previous_volume_ids: [] });

export function storageApi({ get, post, put, patch, del, list }: Requests) {
  return {
    volumes: () => list<StorageVolume>('/v1/storage-volumes?items_per_page=100'),
    storageBreakdown: () => get<StorageBreakdown>('/v1/storage-volumes/breakdown'),
    storageAssignments: () =>
      absent(
        get<unknown>('/v1/storage-assignments').then(
          (a): StorageAssignments => ({
            default_volume_id: isObject(a) && a.default_volume_id != null ? String(a.default_volume_id) : '',
            items: items(a).map(assignment),
          }),
        ),
        null,
      ),
    volumeCandidates: () => list<VolumeCandidate>('/v1/storage-volumes/candidates'),
    testVolume: async (path: string, create: boolean) => volumeTest(await post('/v1/storage-volumes/test', { path, create })),
    addVolume: (body: Body) => post<StorageVolume>('/v1/storage-volumes', body),
    updateVolume: (id: string, body: Body) => patch<StorageVolume>(p`/v1/storage-volumes/${id}`, body),
    adoptVolume: (id: string, takeOver = false) =>
      post<StorageVolume>(p`/v1/storage-volumes/${id}/adopt`, takeOver ? { confirm: true, take_over: true } : { confirm: true }),
    retireVolume: (id: string, toVolume?: string | null) =>
      post<StorageVolume>(p`/v1/storage-volumes/${id}/retire`, toVolume ? { to_volume_id: toVolume } : {}),
    restoreVolume: (id: string) => post<StorageVolume>(p`/v1/storage-volumes/${id}/restore`),
    removeVolume: async (id: string): Promise<void> => {
      await del(p`/v1/storage-volumes/${id}`);
    },
    setCameraVolume: async (camera: string, body: Body) =>
      fillMember<CameraVolumeAnswer>(await put(p`/v1/storage-assignments/${camera}`, body), 'assignment', {
        previous_volume_ids: [],
      }),
    storageMoves: () => absent(list<StorageMove>('/v1/storage-moves'), [] as StorageMove[]),
    startStorageMove: (body: Body) => post<StorageMove>('/v1/storage-moves', body),
    pauseStorageMove: (id: string) => post<StorageMove>(p`/v1/storage-moves/${id}/pause`),
    resumeStorageMove: (id: string, speed?: string | number | null) =>
      post<StorageMove>(p`/v1/storage-moves/${id}/resume`, speed != null ? { speed } : {}),
    cancelStorageMove: (id: string) => post<StorageMove>(p`/v1/storage-moves/${id}/cancel`),
    retentionSweep: () => post<RetentionSweep>('/v1/system/retention-sweep'),
  };
}
