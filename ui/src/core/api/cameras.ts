// Cameras and discovery: the camera list, each camera's health,
// capabilities, streams, clock and firmware upkeep, zones, and the network
// scan that finds new ones.
import { answer, bool, count, dict, filled, flag, id, items, list, listOr, needed, nullable, num, oneOf, open, or, record, str, text, type Reader } from './decode';
import { absent, fileName, iso, p, query, type Body, type Progress, type Requests } from './request';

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

export const cameraRecord = record<CameraRecord>({
  id,
  name: str,
  display_name: nullable(text),
  source_url: nullable(text),
  recording_policy_id: nullable(text),
  event_channel: nullable(text),
  use_absolute_timestamp: bool,
  enabled: bool,
  runtime: nullable(record<NonNullable<CameraRecord['runtime']>>({ available: nullable(bool) })),
});

export const cameraHealth = record<CameraHealth>({
  rtsp_state: nullable(text),
  recording_state: nullable(text),
  recording_cause: nullable(text),
  last_written_at: nullable(text),
  last_error: nullable(text),
  clock: nullable(record<CameraClockHealth>({ warning: bool, drift_seconds: num })),
});

const size = nullable(num);
const cameraProfile = record<CameraProfile>({ token: str, name: text, width: size, height: size, video_codec: nullable(text) });

const cameraCapabilities = record<CameraCapabilities>({
  has_ptz: bool,
  has_audio: bool,
  profiles: list(cameraProfile),
  selected_profile_token: nullable(text),
  vendor: (x) => (x === null ? null : typeof x === 'string' ? x : open(x)),
});

const cameraStreams = record<CameraStreams>({
  streams: listOr(
    record<CameraStream>({ token: str, name: text, width: size, height: size, video_codec: nullable(text), available: flag }),
  ),
  full_stream_token: nullable(text),
  low_stream_token: nullable(text),
});

const streamAddresses = record<StreamAddresses>({
  rtsp: or(
    nullable(
      record<NonNullable<StreamAddresses['rtsp']>>({
        available: flag,
        main: text,
        low: text,
        needs_credentials: flag,
        encrypted: flag,
        host_source: text,
        other_hosts: listOr(text),
      }),
    ),
    null,
  ),
});

const FIRMWARE_STATES = [
  'starting',
  'uploading',
  'restarting',
  'succeeded',
  'unchanged',
  'failed',
  'unknown',
  'not_returned',
  'interrupted',
] as const;

const firmwareJob = record<FirmwareJob>({
  // A state this console does not know reads as the recorder not knowing how the update went.
  state: or(oneOf(...FIRMWARE_STATES), 'unknown'),
  sent_bytes: num,
  file_size: num,
  expected_back_at: text,
  finished_at: text,
  version_before: text,
  version_after: text,
  detail: text,
});

const cameraUpkeep = record<CameraUpkeep>({
  onvif: flag,
  clock: filled(
    record<CameraUpkeep['clock']>({
      mode: or(oneOf('manual', 'ntp'), 'manual'),
      drift_seconds: num,
      measured_at: text,
      time_zone: text,
      warning: flag,
      set_ignored: flag,
      error: text,
      auto_sync: flag,
      auto_sync_active: flag,
      auto_sync_off: text,
      ntp_supported: bool,
      ntp_from_dhcp: flag,
      ntp_servers: list(text),
    }),
  ),
  firmware: filled(
    record<CameraFirmware>({
      method: str,
      max_bytes: count,
      device_busy: flag,
      device_busy_camera_id: text,
      device_busy_running: bool,
      job: nullable(firmwareJob),
    }),
  ),
});

const point: Reader<[number, number] | undefined> = (x) =>
  Array.isArray(x) && x.length === 2 && num(x[0]) !== undefined && num(x[1]) !== undefined ? [x[0] as number, x[1] as number] : undefined;
const size2 = record<{ width: number; height: number }>({ width: count, height: count });

const cameraMasking = record<NonNullable<ZoneSet['camera_masking']>>({
  state: or(oneOf('unknown', 'checking', 'pending', 'ready', 'on_camera', 'unsupported', 'failed'), 'unknown'),
  video_checked: bool,
  since: text,
  rectangle_only: bool,
  detail: text,
});

const zoneSetRecord = record<ZoneSet>({
  zones: listOr(
    record<Zone>({
      id: text,
      kind: or(oneOf('include', 'ignore', 'privacy'), 'include'),
      name: str,
      points: listOr(point),
      enabled: flag,
    }),
  ),
  revision: (x) => (typeof x === 'string' ? x : num(x) ?? ''),
  limits: record<NonNullable<ZoneSet['limits']>>({ max_zones: num, max_points: num }),
  camera_masking: cameraMasking,
  detection: record<NonNullable<ZoneSet['detection']>>({ coverage: text }),
  reference: record<NonNullable<ZoneSet['reference']>>({ full: size2, low: size2, aspect_mismatch: bool }),
});

export const zoneSet = answer(zoneSetRecord, 'zones');

const coverRecord = record<PrivacyCover>({
  camera_id: str,
  polygons: listOr(list(point)),
  on_camera: flag,
  privacy_revision: count,
});
// Covers that name no camera cover nothing; the others still must be drawn.
const privacyCover: Reader<PrivacyCover | undefined> = (x) => {
  const cover = coverRecord(x);
  return cover && cover.camera_id !== '' ? cover : undefined;
};

const discoveredDevice = record<DiscoveredDevice>({
  endpoint_reference: needed(text, 'endpoint_reference'),
  xaddr: str,
  manufacturer: text,
  model: text,
  name: text,
  matched_camera_id: nullable(text),
});

const cameraStats = dict<number | string | null>((x) => (x === null ? null : typeof x === 'string' ? x : num(x)));

const oneCamera = answer(cameraRecord, 'a camera');
const upkeep = answer(cameraUpkeep, 'the camera’s upkeep');
const capabilities = answer(cameraCapabilities, 'the camera’s capabilities');
const streams = answer(cameraStreams, 'the camera’s streams');

export function camerasApi({ backend, get, post, put, patch, del, list }: Requests) {
  return {
    cameras: () => list('/v1/cameras?page=0&items_per_page=200', cameraRecord, 'cameras'),
    cameraHealth: (camera: string) => get(p`/v1/cameras/${camera}/health`, answer(cameraHealth, 'the camera’s health')),
    cameraCapabilities: (camera: string) => get(p`/v1/cameras/${camera}/capabilities`, capabilities),
    probeCapabilities: (camera: string) => post(p`/v1/cameras/${camera}/probe`, undefined, capabilities),
    cameraStats: (camera: string) => get(p`/v1/cameras/${camera}/stats`, answer(cameraStats, 'the camera’s figures')),
    streamAddresses: (camera: string) =>
      absent(get(p`/v1/cameras/${camera}/stream-addresses`, answer(streamAddresses, 'stream addresses')), null),
    createCamera: (body: Body) => post('/v1/cameras', body, oneCamera),
    patchCamera: (camera: string, body: Body) => patch(p`/v1/cameras/${camera}`, body),
    setCameraCredentials: (camera: string, body: Body) => put(p`/v1/cameras/${camera}/credentials`, body),
    deleteCamera: (camera: string) => del(p`/v1/cameras/${camera}`),
    rebootCamera: (camera: string) => post(p`/v1/cameras/${camera}/reboot`, {}),
    cameraUpkeep: (camera: string) => absent(get(p`/v1/cameras/${camera}/upkeep`, upkeep), null),
    checkCameraClock: (camera: string) => post(p`/v1/cameras/${camera}/clock/check`, {}, upkeep),
    syncCameraClock: (camera: string, body: Body = {}) => post(p`/v1/cameras/${camera}/clock/sync`, body, upkeep),
    setCameraTimeServer: (camera: string, server: string) => put(p`/v1/cameras/${camera}/clock/ntp`, { server }, upkeep),
    patchCameraClock: (camera: string, body: Body) => patch(p`/v1/cameras/${camera}/clock`, body, upkeep),
    uploadCameraFirmware: async (camera: string, file: Blob, onProgress?: Progress) =>
      upkeep(await backend.upload(p`/v1/cameras/${camera}/firmware` + query({ filename: fileName(file) }), file, onProgress)),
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
    cameraZones: (camera: string) => get(p`/v1/cameras/${camera}/zones`, zoneSet),
    setCameraZones: (camera: string, body: Body) => put(p`/v1/cameras/${camera}/zones`, body, zoneSet),
    checkCameraMasks: (camera: string) =>
      post(
        p`/v1/cameras/${camera}/zones/camera-sync`,
        {},
        answer(record<Pick<ZoneSet, 'camera_masking'>>({ camera_masking: cameraMasking }), 'the camera’s masking'),
      ),
    privacyCovers: () => list('/v1/privacy-masks', privacyCover, 'privacy covers'),
    discoveryProbe: () => post('/v1/discovery/probe', undefined, items(discoveredDevice, 'found devices')),
    discoveryCached: () => list('/v1/discovery/cameras', discoveredDevice, 'found devices'),
    adopt: (body: Body) => post('/v1/discovery/adopt', body),
    cameraStreams: (camera: string) => get(p`/v1/cameras/${camera}/streams`, streams),
    chooseStreams: (camera: string, body: Body) => put(p`/v1/cameras/${camera}/streams`, body, streams),
  };
}
