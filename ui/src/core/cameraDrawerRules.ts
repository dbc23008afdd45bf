// The camera drawer's pure rules: the hardware details after a re-probe,
// the camera's own web page, the event channels and the stream-address hint.
import { checkedAddress } from './address';
import type { CameraCapabilities } from './api';
import { buildCameraView, type CameraView } from './state';

export const EVENT_CHANNELS = [
  { value: 'auto', label: 'Auto' },
  { value: 'onvif', label: 'ONVIF' },
  { value: 'amcrest', label: 'Amcrest' },
  { value: 'none', label: 'None' },
] as const;

export type EventChannel = (typeof EVENT_CHANNELS)[number]['value'];

export function currentChannel(channel: string): EventChannel {
  return EVENT_CHANNELS.find((c) => c.value === channel)?.value ?? 'auto';
}

export const channelLabel = (channel: EventChannel) => EVENT_CHANNELS.find((c) => c.value === channel)!.label;

export type Hardware = Pick<CameraView, 'manufacturer' | 'model' | 'firmware' | 'serial' | 'resolution' | 'codec'>;

/** The camera's hardware, read from a fresh probe when there is one, each field falling back to what the list knows. */
export function hardwareOf(camera: CameraView, probed: CameraCapabilities | null): Hardware {
  const keys = ['manufacturer', 'model', 'firmware', 'serial', 'resolution', 'codec'] as const;
  const fresh = probed ? buildCameraView(camera.wire, camera.health, probed, []) : null;
  return Object.fromEntries(keys.map((k) => [k, fresh?.[k] || camera[k]])) as Hardware;
}

/**
 * The camera's own configuration page, or null. The host comes from the
 * recorder: only a bare host (or host:port) becomes a link, so a value
 * carrying a path, a sign-in or white space can't point somewhere else.
 */
export function cameraPageLink(host: string): string | null {
  if (!host || /[/@\s\\?#]/.test(host)) return null;
  const link = `http://${host}`;
  return checkedAddress(link, null) ? link : null;
}

/** The host part of an RTSP address: a bracketed IPv6 address, or everything up to ":" or "/". */
export function streamHostPart(address: string | undefined): string {
  return /^rtsps?:\/\/(\[[^\]]*\]|[^:/]+)/.exec(address ?? '')?.[1] ?? '';
}

export function otherHostsText(hosts: string[]): string {
  if (hosts.length === 0) return '';
  if (hosts.length === 1) return ` The recorder also has the address ${hosts[0]}.`;
  return ` The recorder also has these addresses ${hosts.join(', ')}.`;
}

/** The name to send: an empty name, or the stream path itself, clears the display name. */
export function renameValue(text: string, camera: Pick<CameraView, 'name' | 'path'>): string | null {
  const trimmed = text.trim();
  if (trimmed === camera.name) return null;
  return trimmed === camera.path ? '' : trimmed;
}
