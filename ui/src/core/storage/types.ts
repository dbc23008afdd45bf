// The recorder's records as this section reads them: the API's own shapes,
// and the few this section names itself.
import type { RecorderSettings, StorageMove } from '../api';

export type {
  CameraStream,
  CameraStreams,
  CameraVolumeAnswer,
  Clip,
  ClipList,
  ClipShare,
  RecordingPolicy,
  StorageAssignment,
  StorageAssignments,
  StorageBreakdown,
  StorageMove,
  StorageVolume,
  VolumeCandidate,
  VolumeTest,
} from '../api';

export type MoveSpeed = StorageMove['speed'];

export interface EventQuality {
  event_types: string[];
  before_seconds?: number;
  after_seconds?: number;
}

/** Recorder settings: a flat map of texts. */
export type Settings = RecorderSettings;
