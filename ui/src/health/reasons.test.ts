import { beforeAll, expect, it } from 'vitest';
import { loadCore } from '../core/testing';
import type { RecorderHealth, StorageVolume } from '../core/api';
import type { CameraView } from '../core/state';
import { healthReasons } from './reasons';
import { emptyTrends, headLine, withAnswer } from './trends';

beforeAll(loadCore);

const now = Date.parse('2026-03-10T15:00:00-04:00');
const camera = (over: Partial<CameraView> & { health?: object }) =>
  ({ id: 'c', name: 'Gate', status: 'online', lastError: '', clockNote: '', health: { recording_state: 'recording' }, ...over }) as CameraView;
const volume = (status: string) => ({ id: 'v', mount_path: '/srv/a', status }) as StorageVolume;

it('keeps the last 40 health answers in each trend, a missing figure as 0', () => {
  let trends = emptyTrends();
  for (let i = 0; i < 41; i++) trends = withAnswer(trends, { cpu_pct: i, mem_pct: null, bandwidth: { rx_bps: 1, tx_bps: 2 } } as RecorderHealth);
  expect(trends.cpu).toHaveLength(40);
  expect(trends.cpu[0]).toBe(1);
  expect(trends.mem.every((v) => v === 0)).toBe(true);
});

it('explains a status other than healthy from cameras and volumes', () => {
  const cameras = [
    camera({ name: 'Gate', status: 'degraded', lastError: 'timeout' }),
    camera({ name: 'Yard', health: { recording_state: 'stopped', recording_cause: 'stalled', last_written_at: '2026-03-10T14:00:00-04:00' } }),
  ];
  const reasons = healthReasons('unhealthy', cameras, [volume('healthy'), volume('read_only')], now)!;
  expect(reasons.heading).toBe('The recorder reports its status as unhealthy. What can be seen from here:');
  expect(reasons.items).toEqual([
    'Camera Gate is reconnecting: timeout',
    expect.stringMatching(/^Camera Yard is not recording since .+: a file is open but nothing is being added to it$/),
    'Storage volume /srv/a is read-only',
  ]);
  expect(healthReasons('degraded', [camera({})], [volume('healthy')], now)!.heading).toBe(
    'The recorder reports its status as degraded. No camera or storage problem is visible from here; the checks below may say more.',
  );
  expect(healthReasons('healthy', cameras, [], now)).toBeNull();
  expect(healthReasons(undefined, cameras, [], now)).toBeNull();
});

it('reads words of objects from the recorder as words, never as function text', () => {
  const cameras = [camera({ name: 'Yard', health: { recording_state: 'stopped', recording_cause: 'toString', last_written_at: null } })];
  const reasons = healthReasons('constructor', cameras, [volume('constructor')], now)!;
  expect(reasons.heading).toBe('The recorder reports its status as constructor. What can be seen from here:');
  expect(reasons.items).toEqual(['Camera Yard is not recording', 'Storage volume /srv/a is constructor']);
});

it.each([
  [null, 0, 0, undefined, 'Loading cameras…'],
  [1, 1, 0, undefined, '1 of 1 camera online'],
  [2, 3, 1, '2.4.0', '2 of 3 cameras online · 1 not recording · Version 2.4.0'],
])('head line for %s of %s online', (online, total, stopped, version, text) => {
  expect(headLine(online, total, stopped, version)).toBe(text);
});
