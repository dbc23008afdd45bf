// @vitest-environment node
// How a camera's list entry, health, capabilities and policy become what the
// screens show.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../testing';
import { buildCameraView, clockNote, sourceHost } from './cameraView';

beforeAll(loadCore);

const CAMERA = { id: 'c1', name: 'front', display_name: '', source_url: 'rtsp://10.0.0.5:554/s', recording_policy_id: 'p1', runtime: { available: true } };
const POLICY = { id: 'p1', name: 'Always', enabled: true, mode: 'continuous' };

describe('buildCameraView', () => {
  it.each([
    ['-130 s behind', { warning: true, drift_seconds: -130 }, 'clock 2 min behind'],
    ['2 h ahead', { warning: true, drift_seconds: 7200 }, 'clock 2 h ahead'],
    ['seconds', { warning: true, drift_seconds: 59.6 }, 'clock 60 s ahead'],
    ['days', { warning: true, drift_seconds: -172_800 }, 'clock 2 days behind'],
    ['no warning', { warning: false, drift_seconds: 9000 }, ''],
  ])('clock note: %s', (_, clock, note) => {
    expect(clockNote({ clock })).toBe(note);
  });

  it.each([
    ['rtsp://viewer@[fe80::1]:554/s', '[fe80::1]'],
    ['rtsp://user:pw@cam.local/stream', 'cam.local'],
    ['http://10.0.0.9?x', '10.0.0.9'],
    // The user part ends at the last "@" before the path, so a password holding "@" stays hidden.
    ['rtsp://admin:Tr0ub@dor@192.0.2.10:554/stream1', '192.0.2.10'],
    ['rtsp://a@b@c@[2001:db8::7]:554', '[2001:db8::7]'],
    ['rtsp://192.0.2.10/stream@1', '192.0.2.10'],
    ['rtsp://192.0.2.10?user=a@b', '192.0.2.10'],
    ['rtsp://192.0.2.10#a@b', '192.0.2.10'],
    ['rtsp://admin:pw@/stream', ''],
    ['rtsp://admin:p@ss@:554/stream', ''],
    ['not an address', ''],
    [undefined, ''],
  ])('host of %s', (address, host) => {
    expect(sourceHost(address)).toBe(host);
  });

  it('reads the vendor text, the selected profile and the policy', () => {
    const caps = {
      has_ptz: 1,
      vendor: JSON.stringify({ sub_stream_uri: 'rtsp://x/sub', device: { manufacturer: 'Acme', serial_number: 'S1' } }),
      selected_profile_token: 'b',
      profiles: [{ token: 'a', width: 1, height: 1 }, { token: 'b', width: 1920, height: 1080, video_codec: 'H265' }],
    };
    const view = buildCameraView(CAMERA, { rtsp_state: 'online', recording_state: 'unknown' }, caps as never, [POLICY]);
    expect(view).toMatchObject({
      name: 'front', path: 'front', status: 'online', recording: true, hasPtz: true, hasAudio: false, hasSub: true,
      manufacturer: 'Acme', model: '', serial: 'S1', host: '10.0.0.5', resolution: '1920 × 1080', codec: 'H265',
      group: 'Always', eventChannel: 'auto', lastError: '',
    });
  });

  it.each([
    ['the recorder says it records', { rtsp_state: 'online', recording_state: 'recording' }, [], true],
    ['the recorder says it stopped', { rtsp_state: 'online', recording_state: 'stopped' }, [POLICY], false],
    ['no word, a policy that is off', { rtsp_state: 'online' }, [{ ...POLICY, mode: 'off' }], false],
    ['no word, no policy', { rtsp_state: 'online' }, [], false],
  ])('recording when %s', (_, health, policies, recording) => {
    expect(buildCameraView(CAMERA, health, null, policies).recording).toBe(recording);
  });

  it('keeps the last error only while the camera is not online, and unreadable vendor data counts as empty', () => {
    const view = buildCameraView({ ...CAMERA, runtime: { available: false } }, { last_error: 'timeout' }, { vendor: '{oops' }, []);
    expect(view).toMatchObject({ status: 'offline', lastError: 'timeout', hasSub: false, group: 'No recording policy' });
  });
});
