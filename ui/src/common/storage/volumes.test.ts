import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore as loadCoreInDom } from '../../core/testing';
import { blockedSentence, conditionNotice, diskBadges, diskMenu, diskNameError, diskSummary } from './volumes';
import type { StorageAssignments, StorageMove, StorageVolume } from '../../core/storage/types';

const disk = (over: Partial<StorageVolume> = {}): StorageVolume => ({
  id: 'v1',
  mount_path: '/mnt/a',
  status: 'healthy',
  condition: 'ok',
  capacity_bytes: 1000,
  used_bytes: 10,
  ...over,
}) as StorageVolume;
const running = { id: 'm', state: 'running', from_volume_id: 'v1', to_volume_id: 'v2' } as StorageMove;

describe('disk badges', () => {
  it.each([
    ['a plain disk', disk(), [], ['Healthy']],
    ['default network disk being emptied', disk({ is_default: true, network: true }), [running], ['Default', 'Network share', 'Moving footage', 'Healthy']],
    ['retired, a finished move does not count', disk({ state: 'retired' }), [{ ...running, state: 'done' }], ['Retired', 'Healthy']],
    ['not responding', disk({ condition: 'not_responding', status: 'degraded' }), [], ['Not responding']],
    ['missing', disk({ condition: 'missing', status: 'healthy' }), [], ['Missing']],
    ['unprotected while healthy', disk({ condition: 'unprotected' }), [], ['Unprotected']],
    ['unprotected while full shows the status', disk({ condition: 'unprotected', status: 'full' }), [], ['Full']],
    ['an unknown status is the raw word', disk({ status: 'scrubbing' }), [], ['scrubbing']],
  ])('%s', (_, volume, moves, texts) => {
    expect(diskBadges(volume, moves as StorageMove[]).map((b) => b.text)).toEqual(texts);
  });
});

describe('disk menu', () => {
  const menu = (volume: StorageVolume, moves: StorageMove[] = []) =>
    diskMenu(volume, moves).map((i) => `${i.label}${i.disabled ? ' (off)' : ''}${i.divider ? ' /' : ''}`);
  it.each([
    ['the default disk', disk({ is_default: true }), [], ['Rename', 'Retire… (off)']],
    ['a usable disk', disk({ can_remove: true }), [], ['Rename', 'Make default', 'Move footage off this disk…', 'Retire…', 'Remove from list /']],
    ['a disk being emptied', disk(), [running], ['Rename', 'Make default', 'Move footage off this disk… (off)', 'Retire…']],
    ['a retired disk', disk({ state: 'retired' }), [], ['Rename', 'Make default (off)', 'Move footage off this disk…', 'Bring back']],
    ['a missing disk', disk({ condition: 'missing' }), [], ['Rename', 'Make default (off)', 'Move footage off this disk…', 'Retire…', 'Use this folder anyway']],
  ])('%s', (_, volume, moves, items) => {
    expect(menu(volume, moves as StorageMove[])).toEqual(items);
  });
});

describe('disk summary', () => {
  it.each([
    [disk({ registered: false, cameras_recording: 3 }), "A recording rule's own folder. It is listed here, but cannot be managed."],
    [disk({ cameras_recording: 1, cameras_with_footage: 1 }), '1 camera records here · 1 more has older footage here'],
    [disk({ cameras_recording: 1234, cameras_with_footage: 2, orphan_folders: 1 }), '1,234 cameras record here · 2 more have older footage here · 1 folder of removed cameras'],
    [disk({ cameras_with_footage: 1 }), '1 camera has older footage here'],
    [disk({ orphan_folders: 3 }), '3 folders of removed cameras'],
    [disk({ state: 'retired' }), 'Nothing is recorded here'],
    [disk(), 'No camera records here yet'],
  ])('%o', (volume, text) => {
    expect(diskSummary(volume)).toBe(text);
  });
});

describe('a missing disk names its blocked cameras only when few', () => {
  const names: Record<string, string> = { c1: 'Door', c2: 'Yard' };
  const blocked = (ids: string[]): StorageAssignments => ({
    default_volume_id: 'v1',
    items: ids.map((id) => ({ camera_id: id, volume_id: 'v1', blocked: true, previous_volume_ids: [] })),
  });
  it.each([
    [[], 'No camera records to it now.'],
    [['c1'], '1 camera that records to it has stopped recording (Door). It starts again by itself when the disk is back.'],
    [['c1', 'c2'], '2 cameras that record to it have stopped recording (Door and Yard). They start again by themselves when the disk is back.'],
    [['c1', 'c2', 'c3'], '3 cameras that record to it have stopped recording (Door, Yard and c3). They start again by themselves when the disk is back.'],
    [['c1', 'c2', 'c3', 'c4', 'c5'], '5 cameras that record to it have stopped recording. They start again by themselves when the disk is back.'],
  ])('%o', (ids, text) => {
    expect(blockedSentence(disk({ condition: 'missing' }), blocked(ids), (id) => names[id])).toBe(text);
  });
  it('takes the recorder\u2019s own count over the assignments', () => {
    expect(blockedSentence(disk({ blocked_cameras: 1 }), null, () => undefined)).toMatch(/^1 camera that records/);
  });
});

describe('condition notices', () => {
  beforeAll(loadCoreInDom);
  const now = Date.parse('2026-03-01T12:00:00Z');
  it('a missing disk: blocked sentence, detail, container note, and for managers the take-back hint', () => {
    const lines = conditionNotice(disk({ condition: 'missing', condition_detail: ' gone ' }), null, () => undefined, true, now)!.lines;
    expect(lines[0]).toBe('This disk is not there. No camera records to it now.');
    expect(lines[1]).toBe('gone');
    expect(lines).toHaveLength(4);
    expect(conditionNotice(disk({ condition: 'missing' }), null, () => undefined, false, now)!.lines).toHaveLength(2);
  });
  it.each([
    [{ condition: 'not_responding', condition_since: '2026-03-01T11:55:00Z' }, /^This disk has not answered for .+\. Footage on it cannot be played until it does\.$/],
    [{ condition: 'not_responding', condition_since: 'soon' }, /^This disk is not answering\. Footage on it cannot be played until it does\.$/],
    [{ condition: 'read_only' }, /^The disk is mounted read-only, so nothing can be recorded to it\.$/],
    [{ condition: 'read_only', condition_detail: 'ro by fstab' }, /^ro by fstab$/],
  ])('%o', (over, text) => {
    expect(conditionNotice(disk(over as Partial<StorageVolume>), null, () => undefined, true, now)!.lines[0]).toMatch(text);
  });
});

it('a disk name is checked trimmed, in code points', () => {
  expect(diskNameError('  ')).toBe('Enter a name.');
  expect(diskNameError('😀'.repeat(80))).toBeNull();
  expect(diskNameError('a'.repeat(81))).toBe('A name can be at most 80 characters.');
});
