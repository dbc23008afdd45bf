import { describe, expect, it } from 'vitest';
import { cameraSummary, indicator, recorderState, storageText, unreadText } from './summaries';
import { compareVersions, normalizeVersion } from './version';

const cams = (...statuses: string[]) => statuses.map((status) => ({ status }));

describe('versions', () => {
  it.each([
    ['1.36.0-beta', 'v1.36.0'],
    ['v01.36.0', 'v1.36.0'],
    ['  1.2.3 build 7 ', 'v1.2.3'],
    ['1.36', null],
    ['version 1.2.3', null],
    [136, null],
  ])('%j normalises to %j', (text, version) => {
    expect(normalizeVersion(text)).toBe(version);
  });

  it.each([
    ['v1.10.0', 'v1.9.9', 1],
    ['v1.35.9', 'v1.36.0', -1],
    ['v2.0.0', 'v02.0.0', 0],
  ])('%s against %s', (a, b, sign) => {
    expect(Math.sign(compareVersions(a, b))).toBe(sign);
  });
});

describe('the camera summary', () => {
  it.each([
    [cams(), 'No cameras', null],
    [cams('online'), '1 camera online', 'ok'],
    [cams('online', 'online'), '2 cameras online', 'ok'],
    [cams('online', 'degraded', 'online'), '1 of 3 cameras need attention', 'warn'],
    [cams('offline', 'offline', 'offline'), '3 of 3 cameras need attention', 'danger'],
    [cams('offline', 'degraded'), '2 of 2 cameras need attention', 'warn'],
  ])('%j', (cameras, text, tone) => {
    expect(cameraSummary(cameras)).toEqual({ text, tone });
  });
});

describe('the recorder state', () => {
  it.each([
    [{ data: undefined, failed: false }, 'Checking recorder', null],
    [{ data: undefined, failed: true }, 'Recorder not responding', 'danger'],
    [{ data: { overall: 'degraded' }, failed: true }, 'Recorder degraded', 'warn'],
    [{ data: { overall: 'unhealthy' }, failed: false }, 'Recorder unhealthy', 'danger'],
    [{ data: { overall: 'toString' }, failed: false }, 'Recorder status unknown', null],
  ])('status bar for %j', (health, text, tone) => {
    expect(recorderState(health)).toEqual({ text, tone });
  });

  it.each([
    ['a failed poll wins over an old answer', { data: { overall: 'healthy' }, failed: true }, cams('online'), { text: 'Not responding', tone: 'danger', to: 'health' }],
    ['degraded with every camera online', { data: { overall: 'degraded' }, failed: false }, cams('online'), { text: 'Recorder degraded', tone: 'warn', to: 'health' }],
    ['degraded with a camera down shows the cameras', { data: { overall: 'degraded' }, failed: false }, cams('online', 'offline'), { text: '1 needs attention', tone: 'warn', to: 'devices' }],
    ['all online', { data: { overall: 'healthy' }, failed: false }, cams('online', 'online'), { text: '2 online', tone: 'ok', to: 'health' }],
    ['all offline', { data: undefined, failed: false }, cams('offline', 'offline'), { text: '2 need attention', tone: 'danger', to: 'devices' }],
    ['no cameras', { data: { overall: 'healthy' }, failed: false }, cams(), null],
  ])('phone indicator: %s', (_name, health, cameras, shown) => {
    expect(indicator(health, cameras, true)).toEqual(shown);
  });

  it('the phone indicator waits for the camera list', () => {
    expect(indicator({ data: { overall: 'healthy' }, failed: false }, cams('online'), false)).toBeNull();
  });
});

describe('the status bar texts', () => {
  const bytes = (n: number) => `${n / 1e9} GB`;
  it.each([
    [[{ used_bytes: 250e9, capacity_bytes: 1000e9 }], 'Storage 250 GB of 1000 GB (25%)'],
    [[{ used_bytes: 1e9, capacity_bytes: 3e9 }, { used_bytes: 1e9, capacity_bytes: 3e9 }], 'Storage 2 GB of 6 GB (33%)'],
    [[{ used_bytes: 0, capacity_bytes: 0 }], null],
    [[], null],
  ])('volumes %j', (volumes, text) => {
    expect(storageText(volumes, bytes)).toBe(text);
  });

  it('counts unread alerts', () => {
    expect([unreadText(1), unreadText(4)]).toEqual(['1 unread alert', '4 unread alerts']);
  });
});
