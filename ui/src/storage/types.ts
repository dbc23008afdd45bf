// The recorder's storage records as this section reads them.

export interface StorageVolume {
  id: string;
  name?: string | null;
  mount_path: string;
  status?: string;
  condition?: string | null;
  condition_detail?: string | null;
  condition_since?: string | null;
  state?: string | null;
  is_default?: boolean;
  network?: boolean;
  registered?: boolean;
  can_remove?: boolean;
  foreign_marker?: boolean;
  capacity_bytes?: number;
  used_bytes?: number;
  write_bytes_per_second?: number | null;
  cameras_recording?: number | null;
  cameras_with_footage?: number | null;
  orphan_folders?: number | null;
  blocked_cameras?: number | null;
}

export interface StorageAssignment {
  camera_id: string;
  volume_id: string;
  blocked?: boolean;
  previous_volume_ids: string[];
}

export interface StorageAssignments {
  default_volume_id: string;
  items: StorageAssignment[];
}

export type MoveSpeed = 'gentle' | 'normal' | 'fast';

export interface StorageMove {
  id: string;
  kind?: string;
  state: string;
  stage?: string | null;
  speed?: MoveSpeed | string;
  from_volume_id?: string | null;
  to_volume_id?: string | null;
  camera_id?: string | null;
  current_camera_id?: string | null;
  bytes_total?: number;
  bytes_done?: number;
  eta_seconds?: number | null;
  files_done?: number;
  files_skipped?: number;
  room_bytes?: number | null;
  error?: { code?: string; message?: string } | null;
  left_behind?: { files?: number; bytes?: number } | null;
  finished_at?: string | null;
  updated_at?: string | null;
}

export interface CameraVolumeAnswer {
  assignment?: StorageAssignment;
  move?: StorageMove | null;
  move_existing?: boolean;
  move_error?: string | null;
}

export interface VolumeCandidate {
  path: string;
  fs_type?: string;
  network?: boolean;
  read_only?: boolean;
  not_responding?: boolean;
  volume_id?: string | null;
  capacity_bytes?: number;
  free_bytes?: number;
}

export interface VolumeIssue {
  code: string;
  message: string;
}

export interface VolumeTest {
  ok: boolean;
  path?: string;
  mount_point?: string;
  fs_type?: string;
  network?: boolean;
  read_only?: boolean;
  capacity_bytes?: number;
  free_bytes?: number;
  write_mbps?: number | null;
  read_mbps?: number | null;
  entries?: number;
  marker?: string | null;
  refusals: VolumeIssue[];
  warnings: VolumeIssue[];
}

export interface StorageBreakdown {
  total_bytes?: number;
  segment_count?: number;
  by_camera?: { camera_id: string; byte_size: number }[];
}

export interface EventQuality {
  event_types: string[];
  before_seconds?: number;
  after_seconds?: number;
}

export interface RecordingPolicy {
  id: string;
  name: string;
  mode?: string;
  enabled?: boolean;
  retention_duration?: number;
  event_quality?: EventQuality | null;
}

export interface CameraStream {
  token: string;
  name?: string;
  width?: number;
  height?: number;
  video_codec?: string;
  available?: boolean;
}

export interface CameraStreams {
  streams: CameraStream[];
  full_stream_token?: string | null;
  low_stream_token?: string | null;
}

export interface Clip {
  id: string;
  label?: string | null;
  camera_id?: string | null;
  kind?: string | null;
  state?: string;
  stage?: string | null;
  progress?: number | null;
  kept?: boolean;
  kept_by_name?: string | null;
  size_bytes?: number | null;
  range_started_at?: string | null;
  range_ended_at?: string | null;
  expires_at?: string | null;
  share_count?: number | null;
  failure_reason?: string | null;
  timelapse?: { frames?: number; fps?: number } | null;
  download_url?: string | null;
}

export interface ClipList {
  items: Clip[];
  total_bytes?: number;
  kept_bytes?: number;
  kept_count?: number;
}

export interface ClipShare {
  id: string;
  state: string;
  expires_at?: string | null;
  created_at?: string | null;
  created_by_name?: string | null;
  open_count?: number;
  last_opened_at?: string | null;
  revoked_by_name?: string | null;
  note?: string | null;
  clip?: {
    id: string;
    label?: string | null;
    state?: string;
    kind?: string | null;
    camera_id?: string | null;
    range_started_at?: string | null;
    range_ended_at?: string | null;
  } | null;
}

/** Recorder settings: a flat map of texts. */
export type Settings = Record<string, string>;
