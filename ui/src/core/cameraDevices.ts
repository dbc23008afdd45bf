// The first camera: how a found device is named and shown, and the name rules.
import type { DiscoveredDevice, SignInDevices } from './api';

type DeviceFields = Partial<DiscoveredDevice>;

const text = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');

/** The name a device starts with: its model, else its name, else "camera", as a stream path. */
export function defaultCameraName(device: DeviceFields): string {
  const base = text(device?.model) || text(device?.name) || 'camera';
  return base
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '_')
    .replace(/^_+|_+$/g, '');
}

export function deviceText(device: DeviceFields): string {
  const makeAndModel = [text(device?.manufacturer), text(device?.model)].filter(Boolean).join(' ');
  return makeAndModel || text(device?.name) || 'ONVIF device';
}

/** The host of the device's service address, or the text itself when it is no address. */
export function deviceHost(device: DeviceFields): string {
  const xaddr = typeof device?.xaddr === 'string' ? device.xaddr : '';
  try {
    return new URL(xaddr).host || xaddr;
  } catch {
    return xaddr;
  }
}

export function cameraNameError(name: string): string | null {
  const trimmed = name.trim();
  if (trimmed === '') return 'Enter a name.';
  if (!/^[a-z0-9_-]+$/.test(trimmed)) return 'Use only lowercase letters, digits, dashes and underscores.';
  return null;
}

/** The devices a scan offers: those not already one of the recorder's cameras. */
export const newDevices = <T extends DeviceFields>(found: T[]): T[] => found.filter((d) => d?.matched_camera_id == null || d.matched_camera_id === '');

export function connectedText(cameraCount: number, addedCount: number): string {
  const c = Math.max(cameraCount, addedCount);
  if (c === 0) return 'No cameras are connected yet. Add them under Devices when you are ready.';
  return `${c} ${c === 1 ? 'camera is' : 'cameras are'} connected. Add more under Devices, and set how long recordings are kept under Storage.`;
}

/** The recorder is linked to an account and could be given an offline password, which it lacks. */
export function suggestsOfflinePassword(devices: Partial<SignInDevices> | null | undefined): boolean {
  return devices?.cloud_linked === true && devices?.offline_password_can_set === true && devices?.offline_password_set === false;
}
