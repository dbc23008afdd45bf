import { describe, expect, it } from 'vitest';
import { addDiskBody, canAddDisk, defaultDiskName, isCandidatePressed, reportFacts, seemsContained, type AddDiskInput } from './addDisk';
import type { VolumeCandidate, VolumeTest } from '../core/storage/types';

it.each([
  ['/mnt/nas', '/mnt/nas', true],
  ['/mnt/nas', '/mnt/nas/cams', true],
  ['/mnt/nas', '/mnt/nasx', false],
  ['/', '/data', true],
])('candidate %s is pressed for %s: %s', (candidate, typed, pressed) => {
  expect(isCandidatePressed(candidate, typed)).toBe(pressed);
});

it.each([
  ['/mnt/nas/torvena/', 'torvena'],
  ['D:\\Torvena', 'Torvena'],
  ['/', '/'],
])('default name of %s', (path, name) => {
  expect(defaultDiskName(path)).toBe(name);
});

it('a container is assumed with no candidate or only overlay ones', () => {
  expect(seemsContained([])).toBe(true);
  const candidate = (path: string, fs_type: string) => ({ path, fs_type }) as VolumeCandidate;
  expect(seemsContained([candidate('/', 'overlay')])).toBe(true);
  expect(seemsContained([candidate('/', 'overlay'), candidate('/mnt', 'ext4')])).toBe(false);
});

describe('the check report', () => {
  const report = (over: Partial<VolumeTest> = {}): VolumeTest => ({ ok: true, refusals: [], warnings: [], ...over }) as VolumeTest;

  it('lists facts without empty values', () => {
    const facts = reportFacts(
      report({ path: '/mnt/x', fs_type: 'nfs', network: true, capacity_bytes: 10, free_bytes: 4, write_mbps: 112.4, read_mbps: 0, entries: 50 }),
      (b) => `${b} B`,
    );
    expect(facts).toEqual([
      { label: 'Folder', value: '/mnt/x' },
      { label: 'Type', value: 'nfs, network share' },
      { label: 'Free', value: '4 B of 10 B' },
      { label: 'Speed', value: 'Wrote at 112 MB/s' },
      { label: 'Already in it', value: '50 things or more' },
    ]);
    expect(reportFacts(report({ entries: 1 }), String)).toEqual([{ label: 'Already in it', value: '1 thing' }]);
  });

  const input = (over: Partial<AddDiskInput>): AddDiskInput => ({
    path: ' /mnt/x ',
    name: '',
    create: false,
    report: report({
      marker: 'other_recorder',
      warnings: [
        { code: 'other_recorder', message: 'Another recorder' },
        { code: 'slow', message: 'Slow' },
      ],
    }),
    ticked: [],
    checking: false,
    ...over,
  });

  it('adds only when every warning is ticked and the name fits', () => {
    expect(canAddDisk(input({ ticked: ['slow'] }))).toBe(false);
    expect(canAddDisk(input({ ticked: ['slow', 'other_recorder'] }))).toBe(true);
    expect(canAddDisk(input({ ticked: ['slow', 'other_recorder'], name: 'x'.repeat(81) }))).toBe(false);
    expect(canAddDisk(input({ ticked: ['slow', 'other_recorder'], checking: true }))).toBe(false);
    expect(canAddDisk(input({ report: report({ ok: false }) }))).toBe(false);
  });

  it('takes the other recorder\u2019s folder only when that warning is ticked', () => {
    expect(addDiskBody(input({ ticked: ['slow'], name: ' Big ' }))).toEqual({
      path: '/mnt/x',
      name: 'Big',
      create: false,
      adopt: false,
      accept_warnings: ['slow'],
    });
    expect(addDiskBody(input({ ticked: ['other_recorder'] }))).toMatchObject({ adopt: true, name: undefined });
  });
});
