import { describe, expect, it } from 'vitest';
import type { CameraUpkeep, FirmwareJob } from '../core/api';
import {
  autoSyncNote,
  clockReading,
  clockWarning,
  firmwareFileError,
  jobOutcome,
  keepsTimeBy,
  siblingsSentence,
  timeServerError,
} from './upkeepRules';

const clock = (fields: Partial<CameraUpkeep['clock']> = {}): CameraUpkeep['clock'] => ({
  mode: 'manual',
  warning: false,
  set_ignored: false,
  auto_sync: false,
  auto_sync_active: false,
  ntp_from_dhcp: false,
  ...fields,
});

describe('camera clock words', () => {
  it.each([
    [undefined, 'Unknown'],
    [-0.4, 'In step with the recorder'],
    [1, '1 second ahead of the recorder'],
    [-90, '90 seconds behind the recorder'],
    [-120, '2 minutes behind the recorder'],
    [7_199, '120 minutes ahead of the recorder'],
    [7_200, '2 hours ahead of the recorder'],
    [172_799, '48 hours ahead of the recorder'],
    [172_800, '2 days ahead of the recorder'],
  ])('a drift of %j reads %j', (drift, text) => expect(clockReading(drift)).toBe(text));

  it('warns in the words of how the camera keeps time', () => {
    expect(clockWarning(clock({ warning: true, drift_seconds: -180 }))).toBe(
      "This camera's clock is 3 minutes behind. Events it reports are placed at the wrong moment in the footage.",
    );
    expect(clockWarning(clock({ warning: true, mode: 'ntp', drift_seconds: 10_800 }))).toBe(
      'This camera is set to keep time from a time server, but its clock is 3 hours ahead. The time server may be out of its reach.',
    );
    expect(clockWarning(clock({ drift_seconds: -180 }))).toBeNull();
  });

  it.each([
    [clock({ auto_sync_active: true }), 'The recorder sets it'],
    [clock({ auto_sync_off: 'paused' }), 'The recorder, paused for a day'],
    [clock(), 'Nothing: it was set once and left'],
    [clock({ mode: 'ntp', ntp_from_dhcp: true }), 'A time server from the network'],
    [clock({ mode: 'ntp', ntp_servers: ['a.example', 'b.example'] }), 'Time server a.example, b.example'],
    [clock({ mode: 'ntp' }), 'A time server'],
  ])('%j keeps time by %j', (c, text) => expect(keepsTimeBy(c)).toBe(text));

  it.each([
    [clock({ auto_sync: true }), 'Turned off for all cameras in Settings.'],
    [clock({ auto_sync: true, auto_sync_off: 'no_sign_in' }), 'Not now: the recorder has no sign-in stored for this camera, so it cannot set the clock.'],
    [clock({ auto_sync: true, auto_sync_off: 'not_manual' }), null],
    [clock({ auto_sync: true, auto_sync_active: true }), null],
    [clock({ auto_sync: false }), null],
    [clock({ auto_sync: true, mode: 'ntp' }), null],
  ])('keep-in-step %j explains %j', (c, text) => expect(autoSyncNote(c)).toBe(text));

  it.each([
    ['', 'Name one time server: a host name or an address.'],
    ['pool.example org', 'One time server, without spaces.'],
    ['  192.0.2.1 ', null],
  ])('time server %j gives %j', (text, error) => expect(timeServerError(text)).toBe(error));
});

describe('firmware', () => {
  it.each([
    [0, 67_108_864, 'That file is empty.'],
    [70_000_000, 67_108_864, 'That file is larger than 64 MB.'],
    [67_108_864, 67_108_864, null],
  ])('a file of %d bytes with a limit of %d gives %j', (size, max, error) => expect(firmwareFileError(size, max)).toBe(error));

  const job = (fields: Partial<FirmwareJob>): FirmwareJob => ({ state: 'succeeded', ...fields });
  it.each([
    [job({ version_before: '1.0', version_after: '1.1' }), 'ok', 'Updated from 1.0 to 1.1.'],
    [job({ version_after: '1.1' }), 'ok', 'Updated to 1.1.'],
    [job({}), 'ok', 'Updated.'],
    [job({ state: 'unchanged', version_before: '1.0' }), 'warn', 'The camera is back and still reports 1.0. It did not take the file.'],
    [job({ state: 'unchanged' }), 'warn', 'The camera is back and still reports the same version. It did not take the file.'],
    [job({ state: 'failed', detail: 'camera refused the file' }), 'danger', 'Camera refused the file.'],
    [job({ state: 'failed' }), 'danger', 'The update failed.'],
    [job({ state: 'unknown', detail: 'camera timed out' }), 'warn', 'Camera timed out.'],
    [job({ state: 'unknown', detail: 'the camera refuses the sign-in' }), 'warn', expect.stringMatching(/^The camera is back, but it refuses/)],
  ])('%j ends %s with %j', (j, tone, text) => expect(jobOutcome(j)).toEqual({ tone, text }));

  it.each([
    [[], null],
    [['Yard'], 'Yard is on the same device and stops recording too.'],
    [['Yard', 'Gate'], 'Yard and Gate are on the same device and stop recording too.'],
    [['Yard', 'Gate', 'Shed'], 'Yard, Gate and Shed are on the same device and stop recording too.'],
  ])('siblings %j: %j', (names, text) => expect(siblingsSentence(names)).toBe(text));
});
