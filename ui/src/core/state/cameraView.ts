// A camera as the screens use it: the list entry merged with its health,
// its capabilities and its recording policy.
import { cameraStatus } from '../wasm';
import type { CameraState } from '../wasm';
import type { CameraCapabilities, CameraHealth, CameraProfile, CameraRecord, RecordingPolicy } from '../api';
import { isObject } from '../api/request';

export interface CameraView {
  id: string;
  /** The stream path used for video. */
  path: string;
  name: string;
  status: CameraState;
  recording: boolean;
  hasPtz: boolean;
  hasAudio: boolean;
  hasSub: boolean;
  manufacturer: string;
  model: string;
  firmware: string;
  serial: string;
  host: string;
  resolution: string;
  codec: string;
  policyId: string | null;
  group: string;
  eventChannel: string;
  lastError: string;
  clockNote: string;
  wire: CameraRecord;
  health: CameraHealth | null;
  caps: CameraCapabilities | null;
  /**
   * Set while the camera's first capabilities (or, for unattended screens, stream)
   * answer is still on its way, so whether it has a low-resolution stream is not
   * known yet: a small picture waits for it rather than start the full stream first.
   */
  streamsPending?: true;
}

const text = (x: unknown): string => (typeof x === 'string' ? x : '');

/** The vendor data of a capabilities answer: an object, or a JSON text of one; anything else is empty. */
function vendorOf(caps: CameraCapabilities | null): Record<string, unknown> {
  let vendor: unknown = caps?.vendor;
  if (typeof vendor === 'string') {
    try {
      vendor = JSON.parse(vendor);
    } catch {
      return {};
    }
  }
  return isObject(vendor) ? vendor : {};
}

function selectedProfile(caps: CameraCapabilities | null): CameraProfile | null {
  const profiles: unknown = caps?.profiles;
  if (!caps || !Array.isArray(profiles) || profiles.length === 0) return null;
  return profiles.find((p) => isObject(p) && p.token === caps.selected_profile_token) ?? profiles[0];
}

const SCHEME = /^[a-z][a-z0-9+.-]*:\/\//i;
const HOST_PART = /^(\[[^\]]*\]|[^:]+)/;

/**
 * The host of a source address: after the scheme and the user part, up to ":".
 * The user part runs to the last "@" before the first "/", "?" or "#", since a
 * password may hold "@" itself: no piece of it may be shown or searched.
 */
export function sourceHost(address: unknown): string {
  const source = text(address);
  const scheme = SCHEME.exec(source);
  if (!scheme) return '';
  const rest = source.slice(scheme[0].length);
  const end = rest.search(/[/?#]/);
  const authority = end < 0 ? rest : rest.slice(0, end);
  return HOST_PART.exec(authority.slice(authority.lastIndexOf('@') + 1))?.[1] ?? '';
}

/** "clock 2 min behind"; "" without a clock warning. */
export function clockNote(health: CameraHealth | null): string {
  const clock = health?.clock;
  if (!isObject(clock) || !clock.warning || typeof clock.drift_seconds !== 'number') return '';
  const drift = clock.drift_seconds;
  const a = Math.abs(drift);
  const amount =
    a < 120 ? `${Math.round(a)} s` : a < 7200 ? `${Math.round(a / 60)} min` : a < 172_800 ? `${Math.round(a / 3600)} h` : `${Math.round(a / 86_400)} days`;
  return `clock ${amount} ${drift < 0 ? 'behind' : 'ahead'}`;
}

function isRecording(status: CameraState, health: CameraHealth | null, policy: RecordingPolicy | undefined): boolean {
  const state = health?.recording_state;
  if (state === 'recording') return true;
  if (state === 'stopped' || state === 'off' || state === 'offline') return false;
  return status === 'online' && !!policy && !!policy.enabled && policy.mode !== 'off';
}

export function buildCameraView(
  camera: CameraRecord,
  health: CameraHealth | null,
  caps: CameraCapabilities | null,
  policies: RecordingPolicy[],
  hasSubOverride?: boolean,
): CameraView {
  const status = cameraStatus(health?.rtsp_state ?? null, camera.runtime?.available ?? null);
  const policyId: string | null = camera.recording_policy_id ?? null;
  const policy = policyId == null ? undefined : policies.find((p) => p?.id === policyId);
  const vendor = vendorOf(caps);
  const device = isObject(vendor.device) ? vendor.device : {};
  const profile = selectedProfile(caps);
  const hasSize = profile && profile.width != null && profile.height != null;
  return {
    id: camera.id,
    path: camera.name,
    name: text(camera.display_name) || camera.name,
    status,
    recording: isRecording(status, health, policy),
    hasPtz: !!caps?.has_ptz,
    hasAudio: !!caps?.has_audio,
    hasSub: hasSubOverride ?? !!vendor.sub_stream_uri,
    manufacturer: text(device.manufacturer),
    model: text(device.model),
    firmware: text(device.firmware_version),
    serial: text(device.serial_number),
    host: sourceHost(camera.source_url),
    resolution: hasSize ? `${profile.width} × ${profile.height}` : '',
    codec: text(profile?.video_codec),
    policyId,
    group: policy && typeof policy.name === 'string' ? policy.name : 'No recording policy',
    eventChannel: text(camera.event_channel) || 'auto',
    lastError: status === 'online' ? '' : text(health?.last_error),
    clockNote: clockNote(health),
    wire: camera,
    health,
    caps,
  };
}

const byName = new Intl.Collator(undefined, { numeric: true });

/** Sorted by name as people read it: "Cam 2" before "Cam 10". */
export function sortCameras(cameras: CameraView[]): CameraView[] {
  return [...cameras].sort((a, b) => byName.compare(a.name, b.name));
}
