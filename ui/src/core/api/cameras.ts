// Cameras and discovery: the camera list, each camera's health,
// capabilities, streams, clock and firmware upkeep, zones, and the network
// scan that finds new ones.
import { absent, fileName, fill, fillMember, iso, items, p, query, type Body, type Done, type Progress, type Requests } from './request';

/** One camera of the recorder's list. */
export interface CameraRecord {
  id: string;
  /** The stream path, fixed when the camera is added. */
  name: string;
  display_name?: string | null;
  source_url?: string | null;
  recording_policy_id?: string | null;
  event_channel?: string | null;
  /** Footage is timed by the camera's own clock. */
  use_absolute_timestamp?: boolean;
  enabled?: boolean;
  runtime?: { available?: boolean | null } | null;
}

export interface CameraClockHealth {
  warning?: boolean;
  drift_seconds?: number;
}

/** How the recorder sees one camera now. */
export interface CameraHealth {
  rtsp_state?: string | null;
  recording_state?: string | null;
  /** Why recording stopped: write_failed, stalled, not_started or low_stream_unavailable. */
  recording_cause?: string | null;
  /** When footage last reached the disk (RFC 3339). */
  last_written_at?: string | null;
  last_error?: string | null;
  clock?: CameraClockHealth | null;
}

export interface CameraProfile {
  token: string;
  name?: string;
  width?: number | null;
  height?: number | null;
  video_codec?: string | null;
}

/** What a camera can do, as its last probe found. */
export interface CameraCapabilities {
  has_ptz?: boolean;
  has_audio?: boolean;
  profiles?: CameraProfile[];
  selected_profile_token?: string | null;
  /** The maker's own description of the device: an object, or a JSON text of one; its content is open. */
  vendor?: string | Record<string, unknown> | null;
}

export interface CameraStream {
  token: string;
  name?: string;
  width?: number | null;
  height?: number | null;
  video_codec?: string | null;
  /** The recorder has an address for it. */
  available: boolean;
}

export interface CameraStreams {
  streams: CameraStream[];
  full_stream_token?: string | null;
  low_stream_token?: string | null;
}

export interface StreamAddresses {
  rtsp: {
    available: boolean;
    main?: string;
    low?: string;
    needs_credentials: boolean;
    encrypted: boolean;
    host_source?: string;
    other_hosts: string[];
  } | null;
}

export interface CameraUpkeep {
  onvif: boolean;
  clock: {
    mode: 'manual' | 'ntp';
    drift_seconds?: number;
    measured_at?: string;
    time_zone?: string;
    warning: boolean;
    set_ignored: boolean;
    error?: string;
    auto_sync: boolean;
    auto_sync_active: boolean;
    auto_sync_off?: string;
    ntp_supported?: boolean;
    ntp_from_dhcp: boolean;
    ntp_servers?: string[];
  };
  firmware: CameraFirmware;
}

export type FirmwareJobState =
  | 'starting'
  | 'uploading'
  | 'restarting'
  | 'succeeded'
  | 'unchanged'
  | 'failed'
  | 'unknown'
  | 'not_returned'
  | 'interrupted';

/** The last firmware update of a camera. */
export interface FirmwareJob {
  state: FirmwareJobState;
  sent_bytes?: number;
  file_size?: number;
  expected_back_at?: string;
  finished_at?: string;
  version_before?: string;
  version_after?: string;
  detail?: string;
}

export interface CameraFirmware {
  /** "http" (the recorder can update it), "mtom" (a way it does not use) or another value. */
  method: string;
  max_bytes: number;
  /** An update is under way on the physical device this camera belongs to. */
  device_busy: boolean;
  device_busy_camera_id?: string;
  device_busy_running?: boolean;
  job?: FirmwareJob | null;
}

export type ZoneKind = 'include' | 'ignore' | 'privacy';

export interface Zone {
  /** Absent for a zone not yet saved. */
  id?: string;
  kind: ZoneKind;
  name: string;
  /** [x, y] fractions of the picture from its top-left corner. */
  points: [number, number][];
  enabled: boolean;
}

export interface ZoneSet {
  zones: Zone[];
  revision: string | number;
  limits?: { max_zones?: number; max_points?: number };
  camera_masking?: {
    state: 'unknown' | 'checking' | 'pending' | 'ready' | 'on_camera' | 'unsupported' | 'failed';
    video_checked?: boolean;
    since?: string;
    rectangle_only?: boolean;
    detail?: string;
  };
  detection?: { coverage?: string };
  reference?: {
    full?: { width: number; height: number };
    low?: { width: number; height: number };
    aspect_mismatch?: boolean;
  };
}

/** A camera's privacy covers, as every picture of it draws them. */
export interface PrivacyCover {
  camera_id: string;
  /** Each a list of [x, y] points, fractions of the picture's width and height. */
  polygons: [number, number][][];
  /** The camera blacks these areas out in its own video. */
  on_camera: boolean;
  /** The version of the camera's masks; 0 when the recorder gives none. */
  privacy_revision: number;
}

/** One device of a network scan. */
export interface DiscoveredDevice {
  /** The device's identity, its key everywhere. */
  endpoint_reference: string;
  xaddr: string;
  manufacturer?: string;
  model?: string;
  name?: string;
  /** Set when the device already is one of the recorder's cameras. */
  matched_camera_id?: string | null;
}

export interface CameraStats {
  [metric: string]: number | string | null;
}

export interface SnapshotOptions {
  frame?: string | number | boolean;
  mask?: string | number | boolean;
  signal?: AbortSignal | null;
}

export const zoneSet = (a: unknown): ZoneSet => fill<ZoneSet>(a, { zones: [] });

export function camerasApi({ backend, get, post, put, patch, del, list }: Requests) {
  return {
    cameras: () => list<CameraRecord>('/v1/cameras?page=0&items_per_page=200'),
    cameraHealth: (camera: string) => get<CameraHealth>(p`/v1/cameras/${camera}/health`),
    cameraCapabilities: (camera: string) => get<CameraCapabilities>(p`/v1/cameras/${camera}/capabilities`),
    probeCapabilities: (camera: string) => post<CameraCapabilities>(p`/v1/cameras/${camera}/probe`),
    cameraStats: (camera: string) => get<CameraStats>(p`/v1/cameras/${camera}/stats`),
    streamAddresses: (camera: string) =>
      absent(
        get<unknown>(p`/v1/cameras/${camera}/stream-addresses`).then((a) => fillMember<StreamAddresses>(a, 'rtsp', { other_hosts: [] })),
        null,
      ),
    createCamera: (body: Body) => post<CameraRecord>('/v1/cameras', body),
    patchCamera: (camera: string, body: Body) => patch<CameraRecord>(p`/v1/cameras/${camera}`, body),
    setCameraCredentials: (camera: string, body: Body) => put<Done>(p`/v1/cameras/${camera}/credentials`, body),
    deleteCamera: (camera: string) => del(p`/v1/cameras/${camera}`),
    rebootCamera: (camera: string) => post<Done>(p`/v1/cameras/${camera}/reboot`, {}),
    cameraUpkeep: (camera: string) => absent(get<CameraUpkeep>(p`/v1/cameras/${camera}/upkeep`), null),
    checkCameraClock: (camera: string) => post<CameraUpkeep>(p`/v1/cameras/${camera}/clock/check`, {}),
    syncCameraClock: (camera: string, body: Body = {}) => post<CameraUpkeep>(p`/v1/cameras/${camera}/clock/sync`, body),
    setCameraTimeServer: (camera: string, server: string) => put<CameraUpkeep>(p`/v1/cameras/${camera}/clock/ntp`, { server }),
    patchCameraClock: (camera: string, body: Body) => patch<CameraUpkeep>(p`/v1/cameras/${camera}/clock`, body),
    uploadCameraFirmware: (camera: string, file: Blob, onProgress?: Progress) =>
      backend.upload(p`/v1/cameras/${camera}/firmware` + query({ filename: fileName(file) }), file, onProgress) as Promise<CameraUpkeep>,
    snapshot: (camera: string, atMs?: number | null, width?: number | null, options: SnapshotOptions = {}) => {
      const at = atMs != null;
      const q = query({
        at: at ? iso(atMs) : undefined,
        width: width ? width : undefined,
        frame: at ? options.frame : undefined,
        mask: at ? options.mask : undefined,
      });
      // A still is a picture like any other: it waits behind live video and data, as the browser's own images do.
      return backend.blob(p`/v1/recorder/cameras/${camera}/snapshot` + q, options.signal, 'low');
    },
    cameraZones: async (camera: string) => zoneSet(await get(p`/v1/cameras/${camera}/zones`)),
    setCameraZones: async (camera: string, body: Body) => zoneSet(await put(p`/v1/cameras/${camera}/zones`, body)),
    checkCameraMasks: (camera: string) => post<Pick<ZoneSet, 'camera_masking'>>(p`/v1/cameras/${camera}/zones/camera-sync`, {}),
    privacyCovers: () => list<PrivacyCover>('/v1/privacy-masks'),
    discoveryProbe: async () => items<DiscoveredDevice>(await post('/v1/discovery/probe')),
    discoveryCached: () => list<DiscoveredDevice>('/v1/discovery/cameras'),
    adopt: (body: Body) => post<CameraRecord>('/v1/discovery/adopt', body),
    cameraStreams: (camera: string) => get<CameraStreams>(p`/v1/cameras/${camera}/streams`),
    chooseStreams: (camera: string, body: Body) => put<CameraStreams>(p`/v1/cameras/${camera}/streams`, body),
  };
}
