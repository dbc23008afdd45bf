import { beforeAll, describe, expect, it } from 'vitest';
import { buildCameraView } from './state';
import { loadCore } from './testing';
import { cameraPageLink, currentChannel, hardwareOf, otherHostsText, renameValue, streamHostPart } from './cameraDrawerRules';

beforeAll(loadCore);

describe('the camera drawer', () => {
  it.each([
    ['192.0.2.10', 'http://192.0.2.10'],
    ['cam.local:8080', 'http://cam.local:8080'],
    ['[2001:db8::1]', 'http://[2001:db8::1]'],
    ['', null],
    ['evil.example/phish', null],
    ['user@evil.example', null],
    ['cam local', null],
    ['cam\tlocal', null],
    ['evil.example\\path', null],
  ])('host %j links to %j', (host, link) => expect(cameraPageLink(host)).toBe(link));

  it.each([
    ['rtsp://192.0.2.5:8554/front', '192.0.2.5'],
    ['rtsps://[fd00::5]:8322/front', '[fd00::5]'],
    ['rtsp://recorder.local/front', 'recorder.local'],
    ['http://192.0.2.5/front', ''],
    [undefined, ''],
  ])('the host part of %j is %j', (address, host) => expect(streamHostPart(address)).toBe(host));

  it('names the recorder’s other addresses', () => {
    expect(otherHostsText([])).toBe('');
    expect(otherHostsText(['10.0.0.2'])).toBe(' The recorder also has the address 10.0.0.2.');
    expect(otherHostsText(['10.0.0.2', 'fd00::2'])).toBe(' The recorder also has these addresses 10.0.0.2, fd00::2.');
  });

  it.each([
    ['Front door', null],
    ['  Front door ', null],
    ['Porch', 'Porch'],
    ['front_door', ''],
    ['   ', ''],
  ])('renaming "Front door" (path front_door) to %j sends %j', (text, sent) => {
    expect(renameValue(text, { name: 'Front door', path: 'front_door' })).toBe(sent);
  });

  it('shows unknown channels as Auto', () => {
    expect(currentChannel('amcrest')).toBe('amcrest');
    expect(currentChannel('dahua-http')).toBe('auto');
  });

  it('reads hardware from a re-probe, falling back to the list for what it lacks', () => {
    const caps = {
      selected_profile_token: 'main',
      profiles: [{ token: 'main', width: 1920, height: 1080, video_codec: 'H264' }],
      vendor: { device: { manufacturer: 'Acme', model: 'A1', firmware_version: '2.0', serial_number: 'S1' } },
    };
    const camera = buildCameraView({ id: 'c', name: 'front' }, null, caps, []);
    const probed = {
      selected_profile_token: 'b',
      profiles: [{ token: 'a', width: 640, height: 360 }, { token: 'b', width: 2560, height: 1440, video_codec: 'H265' }],
      vendor: JSON.stringify({ device: { firmware_version: '2.1' } }),
    };
    expect(hardwareOf(camera, probed)).toEqual({
      manufacturer: 'Acme',
      model: 'A1',
      firmware: '2.1',
      serial: 'S1',
      resolution: '2560 × 1440',
      codec: 'H265',
    });
    expect(hardwareOf(camera, { vendor: '{not json', profiles: [] })).toEqual(hardwareOf(camera, null));
  });
});
