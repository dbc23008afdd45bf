import { describe, expect, it } from 'vitest';
import {
  freeGbError,
  keepHoursError,
  pressureLastRun,
  settingNumber,
  shareText,
  sweepToast,
  timeUntilFull,
  usageDescription,
  usageRows,
  bytesByRule,
} from './usage';

describe('usage by camera', () => {
  const cameras = [
    { id: 'c10', path: 'cam10', name: 'Cam 10', policyId: 'p1' },
    { id: 'c2', path: 'cam2', name: 'Cam 2', policyId: 'p1' },
    { id: 'c3', path: 'cam3', name: 'Attic', policyId: 'gone' },
  ];
  const rows = usageRows(
    cameras,
    {
      total_bytes: 0,
      segment_count: 0,
      by_camera: [
        { camera_id: 'c10', byte_size: 300 },
        { camera_id: 'cam2', byte_size: 100 },
        { camera_id: 'c2', byte_size: 200 },
        { camera_id: 'old-cam', byte_size: 50 },
        { camera_id: 'empty-cam', byte_size: 0 },
      ],
    },
    [{ id: 'p1', name: 'Standard', mode: 'continuous', enabled: true }],
  );

  it('adds stream-path entries to their camera, keeps removed cameras with footage, orders naturally', () => {
    expect(rows.map((r) => [r.name, r.rule, r.bytes, r.removed])).toEqual([
      ['Cam 2', 'Standard', 300, false],
      ['Cam 10', 'Standard', 300, false],
      ['old-cam', 'Removed camera', 50, true],
      ['Attic', 'No rule', 0, false],
    ]);
    expect(usageDescription(rows, (b) => `${b} B`)).toBe('650 B across 3 cameras');
    expect(bytesByRule(rows).get('p1')).toBe(600);
  });

  it.each([
    [5, 100, '5.0%'],
    [25, 100, '25%'],
    [9.96, 100, '10.0%'],
    [1, 0, '—'],
  ])('%d of %d is %s', (bytes, total, text) => {
    expect(shareText(bytes, total)).toBe(text);
  });
});

it.each([
  [null, '—'],
  [0, 'Under a day'],
  [1, '~1 day'],
  [1500, '~1,500 days'],
])('time until full of %s days', (days, text) => {
  expect(timeUntilFull(days)).toBe(text);
});

it.each([
  [{ segments: 0, events: 0, clips: 0 }, 'Nothing to remove'],
  [undefined, 'Nothing to remove'],
  [{ segments: 1, events: 2, clips: 0 }, 'Removed 1 recording, 2 events, 0 clips'],
])('sweep %#', (swept, text) => {
  expect(sweepToast(swept)).toBe(text);
});

describe('retention inputs', () => {
  it.each([
    ['010', null, null],
    ['0', 'Enter a whole number of gigabytes, 1 or more.', null],
    ['1234567', 'Enter a whole number of gigabytes, 1 or more.', 'Enter a whole number of hours, 0 or more.'],
    ['1.5', 'Enter a whole number of gigabytes, 1 or more.', 'Enter a whole number of hours, 0 or more.'],
    [' 12 ', null, null],
  ])('%s', (typed, gb, hours) => {
    expect(freeGbError(typed)).toBe(gb);
    expect(keepHoursError(typed)).toBe(hours);
  });
  it('saves a number without its leading zeros', () => {
    expect(settingNumber('010')).toBe('10');
  });
  it('a still-low run that removed nothing is a danger notice', () => {
    const notice = pressureLastRun(
      { storage_pressure_last_run_at: 'not a time', storage_pressure_last_still_low: 'true', storage_pressure_last_volume: 'Disk A' },
      String,
    );
    expect(notice).toEqual({ tone: 'danger', text: 'Disk A was nearly full on — and no footage could be removed. Recording may stop until there is room.' });
    expect(pressureLastRun({}, String)).toBeNull();
  });
});
