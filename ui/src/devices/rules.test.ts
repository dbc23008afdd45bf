import { describe, expect, it } from 'vitest';
import {
  cameraCounts,
  cameraNameError,
  deviceHost,
  deviceLabel,
  devicesSubtitle,
  filterCameras,
  newDevices,
  scanSummary,
  streamAddressError,
  suggestedName,
  type CameraFilter,
} from './rules';

describe('new camera rules', () => {
  it.each([
    ['', 'Enter a name.'],
    ['   ', 'Enter a name.'],
    ['Front_Door', 'Use only lowercase letters, digits, dashes and underscores.'],
    ['front door', 'Use only lowercase letters, digits, dashes and underscores.'],
    ['front_door-2', null],
    ['  gate  ', null],
  ])('name %j gives %j', (name, error) => expect(cameraNameError(name)).toBe(error));

  it.each([
    ['', 'Enter the stream address.'],
    ['http://10.0.0.5/stream', 'The address must start with rtsp:// or rtsps://.'],
    ['RTSP://10.0.0.5:554/stream', null],
    ['rtsps://10.0.0.5/stream', null],
    ['rtsp://admin:secret@10.0.0.5/stream', 'Leave the username and password out of the address and enter them below.'],
    ['rtsp://10.0.0.5/user@stream?x=a@b', null],
    ['rtsp://10.0.0.5?who=a@b', null],
  ])('address %j gives %j', (address, error) => expect(streamAddressError(address)).toBe(error));
});

describe('found devices', () => {
  const device = (fields: object) => ({ endpoint_reference: 'urn:x', xaddr: 'http://192.0.2.5/onvif', ...fields });

  it.each([
    [{ manufacturer: 'Acme', model: 'Cam Pro-2 X' }, 'Acme Cam Pro-2 X', 'cam_pro_2_x'],
    [{ model: 'IPC--9 ' }, 'IPC--9 ', 'ipc_9'],
    [{ name: 'Porch cam' }, 'Porch cam', 'porch_cam'],
    [{}, 'ONVIF device', ''],
  ])('%j is shown as %j and suggests %j', (fields, label, name) => {
    expect(deviceLabel(device(fields))).toBe(label);
    expect(suggestedName(device(fields))).toBe(name);
    expect(cameraNameError(suggestedName(device(fields)))).toBe(name ? null : 'Enter a name.');
  });

  it('reads the host of the service address, or shows the whole address when it is not one', () => {
    expect(deviceHost(device({ xaddr: 'http://192.0.2.21:80/onvif/device_service' }))).toBe('192.0.2.21');
    expect(deviceHost(device({ xaddr: 'not an address' }))).toBe('not an address');
  });

  it('counts devices that already are cameras apart from new ones', () => {
    const found = [device({ matched_camera_id: 'a' }), device({ matched_camera_id: 'b' })];
    expect(newDevices(found)).toEqual([]);
    expect(scanSummary(found, newDevices(found)!)).toBe('0 new devices · 2 already added');
    expect(scanSummary([device({})], [device({})])).toBe('1 new device');
    expect(newDevices(null)).toBeNull();
  });
});

describe('the camera list', () => {
  const cam = (name: string, status: 'online' | 'degraded' | 'offline', more: object = {}) => ({
    name,
    path: name.toLowerCase(),
    status,
    host: '',
    model: '',
    manufacturer: '',
    ...more,
  });
  const cameras = [cam('Front', 'online', { host: '192.0.2.10' }), cam('Garage', 'degraded', { model: 'PTZ-4' }), cam('Yard', 'offline')];

  it.each<[CameraFilter, string, string[]]>([
    ['all', '', ['Front', 'Garage', 'Yard']],
    ['online', '', ['Front']],
    ['issues', '', ['Garage', 'Yard']],
    ['all', ' ptz ', ['Garage']],
    ['all', '192.0.2', ['Front']],
    ['issues', 'front', []],
  ])('filter %s with search %j shows %j', (filter, search, names) => {
    expect(filterCameras(cameras, filter, search).map((c) => c.name)).toEqual(names);
  });

  it('says how many cameras there are and how many need attention', () => {
    expect(devicesSubtitle(false, false, cameraCounts([]))).toBe('Loading cameras');
    expect(devicesSubtitle(true, true, cameraCounts([]))).toBe('No cameras to show');
    expect(devicesSubtitle(true, false, cameraCounts([]))).toBe('No cameras added yet');
    expect(devicesSubtitle(true, false, cameraCounts(cameras))).toBe('3 cameras · 1 online · 2 need attention');
    expect(devicesSubtitle(true, false, cameraCounts(cameras.slice(0, 2)))).toBe('2 cameras · 1 online · 1 needs attention');
    expect(devicesSubtitle(true, false, cameraCounts(cameras.slice(0, 1)))).toBe('1 camera · 1 online');
  });
});
