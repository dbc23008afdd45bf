// The devices screen's pure rules: which cameras a filter shows, the
// counts in the header, how a found device is named, and what a new
// camera's name and stream address must look like.
import type { DiscoveredDevice } from '../core/api';
import type { CameraView } from '../core/state';
import { own } from '../core/own';

// A camera's name is its stream path: the same rule wherever a camera is added.
export { cameraNameError } from '../core/cameraDevices';

export type CameraFilter = 'all' | 'online' | 'issues';

export interface CameraCounts {
  all: number;
  online: number;
  issues: number;
}

export function cameraCounts(cameras: Pick<CameraView, 'status'>[]): CameraCounts {
  const online = cameras.filter((c) => c.status === 'online').length;
  return { all: cameras.length, online, issues: cameras.length - online };
}

type Searchable = Pick<CameraView, 'status' | 'name' | 'path' | 'host' | 'model' | 'manufacturer'>;

export function filterCameras<C extends Searchable>(cameras: C[], filter: CameraFilter, search: string): C[] {
  const needle = search.trim().toLowerCase();
  return cameras.filter((c) => {
    if (filter === 'online' && c.status !== 'online') return false;
    if (filter === 'issues' && c.status === 'online') return false;
    if (!needle) return true;
    return [c.name, c.path, c.host, c.model, c.manufacturer].some((f) => (f ?? '').toLowerCase().includes(needle));
  });
}

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/** The header's line under "Devices". */
export function devicesSubtitle(loaded: boolean, limited: boolean, counts: CameraCounts): string {
  if (!loaded) return 'Loading cameras';
  if (counts.all === 0) return limited ? 'No cameras to show' : 'No cameras added yet';
  const parts = [plural(counts.all, 'camera', 'cameras'), `${counts.online} online`];
  if (counts.issues > 0) parts.push(`${counts.issues} ${counts.issues === 1 ? 'needs' : 'need'} attention`);
  return parts.join(' · ');
}

/** The scan card's description, once devices are known. */
export function scanSummary(found: DiscoveredDevice[], fresh: DiscoveredDevice[]): string {
  const added = found.length - fresh.length;
  const text = plural(fresh.length, 'new device', 'new devices');
  return added > 0 ? `${text} · ${added} already added` : text;
}

export const newDevices = (found: DiscoveredDevice[] | null): DiscoveredDevice[] | null =>
  found ? found.filter((d) => !d.matched_camera_id) : null;

export function deviceLabel(d: DiscoveredDevice): string {
  const joined = [d.manufacturer, d.model].filter((x) => x).join(' ');
  return joined || d.name || 'ONVIF device';
}

export function deviceHost(d: DiscoveredDevice): string {
  try {
    return new URL(d.xaddr).hostname;
  } catch {
    return d.xaddr;
  }
}

/** A device's model (or name) as a camera name: lower case, runs of other characters as one "_". */
export function suggestedName(d: DiscoveredDevice | null | undefined): string {
  const base = (d?.model || d?.name || '').toLowerCase();
  return base.replace(/[^a-z0-9]+/g, '_').replace(/^_+|_+$/g, '');
}

export function streamAddressError(address: string): string | null {
  const trimmed = address.trim();
  if (!trimmed) return 'Enter the stream address.';
  const scheme = /^rtsps?:\/\//i.exec(trimmed);
  if (!scheme) return 'The address must start with rtsp:// or rtsps://.';
  // The sign-in would sit before the host: between "://" and the first "/", "?" or "#".
  const authority = trimmed.slice(scheme[0].length).split(/[/?#]/, 1)[0];
  if (authority.includes('@')) return 'Leave the username and password out of the address and enter them below.';
  return null;
}

const STATUS_TEXT: Record<string, string> = { online: 'Online', degraded: 'Reconnecting', offline: 'Offline' };

export const statusText = (status: string): string => own(STATUS_TEXT, status) ?? 'Offline';
