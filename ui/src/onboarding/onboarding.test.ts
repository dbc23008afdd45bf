import { describe, expect, it } from 'vitest';
import { cameraNameError, connectedText, defaultCameraName, deviceHost, deviceText, newDevices, suggestsOfflinePassword } from '../core/cameraDevices';
import type { RecorderHealth } from '../core/api';
import { checkRows, type Loaded, type VolumeFields } from './checks';

const bytes = (n: number) => `${n} B`;
const loaded = <T,>(data: T): Loaded<T> => ({ loading: false, data, error: null });
const failed: Loaded<never> = { loading: false, data: undefined, error: { kind: 'network' } };
const loading: Loaded<never> = { loading: true, data: undefined, error: null };
const volume = (status: string, capacity = 100, used = 50, mount_path = '/srv/a') => ({
  status,
  capacity_bytes: capacity,
  used_bytes: used,
  mount_path,
});

describe('the system check rows', () => {
  it.each([
    ['loading', loading, loading, [[null, 'Checking'], [null, 'Checking']]],
    ['both failed', failed, failed, [[false, 'Not responding'], [false, 'Could not be checked']]],
    ['healthy, one volume', loaded({ overall: 'healthy' }), loaded([volume('healthy')]), [[true, 'Running'], [true, '/srv/a'], [true, '50 B of 100 B']]],
    ['degraded, two healthy volumes', loaded({ overall: 'degraded' }), loaded([volume('healthy'), volume('healthy')]), [[false, 'Running with problems'], [true, '2 volumes'], [true, '100 B of 200 B']]],
    ['unknown word, read-only volume', loaded({ overall: 'odd' }), loaded([volume('read_only', 100, 10, '/mnt/x')]), [[false, 'Unhealthy'], [false, '/mnt/x is read only'], [true, '90 B of 100 B']]],
    ['no volume', loaded({ overall: 'unhealthy' }), loaded([]), [[false, 'Unhealthy'], [false, 'None found']]],
    ['capacity 0', loaded({ overall: 'healthy' }), loaded([volume('healthy', 0, 0)]), [[true, 'Running'], [true, '/srv/a'], [false, '0 B of 0 B']]],
    ['4% free', loaded({ overall: 'healthy' }), loaded([volume('healthy', 100, 96)]), [[true, 'Running'], [true, '/srv/a'], [false, '4 B of 100 B']]],
    ['6% free', loaded({ overall: 'healthy' }), loaded([volume('healthy', 100, 94)]), [[true, 'Running'], [true, '/srv/a'], [true, '6 B of 100 B']]],
    ['overfull volume counts no negative space', loaded({ overall: 'healthy' }), loaded([volume('healthy', 100, 150), volume('healthy', 100, 0)]), [[true, 'Running'], [true, '2 volumes'], [true, '100 B of 200 B']]],
  ])('%s', (_name, health, volumes, rows) => {
    expect(checkRows(health as Loaded<RecorderHealth>, volumes as Loaded<VolumeFields[]>, bytes).map((r) => [r.ok, r.detail])).toEqual(rows);
  });
});

describe('the first camera', () => {
  it.each([
    [{ model: 'IPC-HFW 2431', name: 'x' }, 'ipc_hfw_2431'],
    [{ name: '  Front Door!  ' }, 'front_door'],
    [{ model: '', name: '' }, 'camera'],
    [{ model: '--Ünïcode--Cam--' }, 'n_code_cam'],
  ])('device %j starts as %s', (device, name) => {
    expect(defaultCameraName(device)).toBe(name);
  });

  it.each([
    ['Front Door', 'Use only lowercase letters, digits, dashes and underscores.'],
    ['   ', 'Enter a name.'],
    [' garage-2_a ', null],
  ])('name %j', (name, error) => {
    expect(cameraNameError(name)).toBe(error);
  });

  it.each([
    [{ manufacturer: 'Acme', model: 'X1', name: 'n', xaddr: 'http://10.0.0.5:8080/onvif/device_service' }, 'Acme X1', '10.0.0.5:8080'],
    [{ name: 'Porch', xaddr: 'not an address' }, 'Porch', 'not an address'],
    [{}, 'ONVIF device', ''],
  ])('device %j shows as %s at %s', (device, text, host) => {
    expect([deviceText(device), deviceHost(device)]).toEqual([text, host]);
  });

  it('a scan offers only the devices that are not cameras yet', () => {
    expect(newDevices([{ endpoint_reference: 'a' }, { endpoint_reference: 'b', matched_camera_id: 'cam-1' }])).toEqual([
      { endpoint_reference: 'a' },
    ]);
  });

  it.each([
    [0, 0, 'No cameras are connected yet. Add them under Devices when you are ready.'],
    [0, 1, '1 camera is connected. Add more under Devices, and set how long recordings are kept under Storage.'],
    [3, 1, '3 cameras are connected. Add more under Devices, and set how long recordings are kept under Storage.'],
  ])('%i cameras, %i added here', (cameras, added, text) => {
    expect(connectedText(cameras, added)).toBe(text);
  });

  it.each([
    [{ cloud_linked: true, offline_password_can_set: true, offline_password_set: false }, true],
    [{ cloud_linked: false, offline_password_can_set: true, offline_password_set: false }, false],
    [{ cloud_linked: true, offline_password_can_set: true, offline_password_set: true }, false],
    [{ cloud_linked: true, offline_password_set: false }, false],
  ])('offline-password suggestion for %j: %s', (devices, shown) => {
    expect(suggestsOfflinePassword(devices)).toBe(shown);
  });
});
