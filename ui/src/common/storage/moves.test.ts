import { describe, expect, it } from 'vitest';
import { leftBehindText, moveBadge, moveStatus, moveTitle, shortfall, shownMoves, timeLeft, type MoveNames } from './moves';
import type { StorageMove } from '../../core/storage/types';

const format = (b: number) => `${b} B`;
const names: MoveNames = {
  volume: (id) => ({ a: 'Disk A', b: 'Disk B' } as Record<string, string>)[id ?? ''] ?? 'another disk',
  camera: (id) => (id ? ({ c1: 'Door' } as Record<string, string>)[id] ?? 'A removed camera' : ''),
};
const move = (over: Partial<StorageMove>): StorageMove => ({ id: 'm', state: 'running', from_volume_id: 'a', to_volume_id: 'b', ...over }) as StorageMove;

it.each([
  [89, 'about a minute left'],
  [90, 'about 2 minutes left'],
  [3599, 'about 60 minutes left'],
  [3600, 'about an hour left'],
  [5400, 'about 2 hours left'],
  [172_799, 'about 48 hours left'],
  [172_800, 'about 2 days left'],
])('%d s left reads %s', (seconds, text) => {
  expect(timeLeft(seconds)).toBe(text);
});

describe('move rows', () => {
  it.each([
    [move({ kind: 'camera', camera_id: 'c1' }), 'Door: moving to Disk B'],
    [move({ kind: 'camera', camera_id: 'gone', state: 'done' }), 'A removed camera: from Disk A to Disk B'],
    [move({ stage: 'footage', current_camera_id: 'c1' }), 'Emptying Disk A · now Door'],
    [move({ stage: 'exports', from_volume_id: 'x' }), 'Emptying another disk · saved clips and case exports'],
    [move({ state: 'paused', stage: 'footage', current_camera_id: 'c1' }), 'Emptying Disk A'],
  ])('title %#', (m, title) => {
    expect(moveTitle(m, names)).toBe(title);
  });

  it.each([
    [move({ state: 'queued' }), 'Waiting its turn.', 'neutral', 'Queued'],
    [move({ stage: 'planning' }), 'Working out what to move.', 'neutral', 'Moving'],
    [move({ stage: 'footage', bytes_total: 100, bytes_done: 40, eta_seconds: 89 }), '40 B of 100 B · about a minute left', 'neutral', 'Moving'],
    [move({ state: 'paused', bytes_total: 100, bytes_done: 40 }), 'Paused. 40 B of 100 B', 'neutral', 'Paused'],
    [move({ state: 'waiting' }), 'Paused by the recorder. It carries on by itself.', 'warn', 'Waiting'],
    [move({ state: 'failed', error: { code: 'x', message: ' disk gone ' } }), 'Stopped. disk gone Footage already moved stays on the new disk. The rest stays where it is and stays playable.', 'danger', 'Stopped'],
    [move({ state: 'cancelled' }), 'Cancelled. Footage already moved stays on the new disk. The rest stays where it is and stays playable.', 'neutral', 'Cancelled'],
    [move({ state: 'done', files_done: 1 }), 'Moved 1 recording.', 'ok', 'Done'],
    [
      move({ state: 'done', kind: 'camera', files_done: 1200, files_skipped: 1, error: { code: 'destination_full', message: 'Disk B filled up.' } }),
      'Moved 1,200 recordings. 1 recording stays on Disk A, still playable. Disk B filled up.',
      'warn',
      'Done',
    ],
  ])('status %#', (m, text, tone, badge) => {
    expect(moveStatus(m, names, format)).toEqual({ text, tone });
    expect(moveBadge(m)).toBe(badge);
  });

  it('a done move with one file left behind uses the singular', () => {
    expect(leftBehindText(move({ state: 'done', left_behind: { files: 1, bytes: 5 } }), names, format)).toBe(
      '1 file (5 B) is still on Disk A: pictures of events, footage of cameras that were removed, and files the recorder did not put there.',
    );
    expect(leftBehindText(move({ state: 'done', left_behind: { files: 3, bytes: 5 }, error: { code: 'destination_full', message: '' } }), names, format)).toBe(
      '3 files (5 B) are still on Disk A: footage and saved clips the other disk had no room for, pictures of events, footage of cameras that were removed, and files the recorder did not put there.',
    );
    expect(leftBehindText(move({ state: 'running', left_behind: { files: 3, bytes: 5 } }), names, format)).toBeNull();
  });

  it('a shortfall needs room below what is left of an active move', () => {
    expect(shortfall(move({ bytes_total: 5e9, bytes_done: 0, room_bytes: 2e9 }))).toEqual({ left: 5e9, room: 2e9 });
    expect(shortfall(move({ bytes_total: 5e9, bytes_done: 0 }))).toBeNull();
    expect(shortfall(move({ bytes_total: 5e9, bytes_done: 4e9, room_bytes: 2e9 }))).toBeNull();
    expect(shortfall(move({ state: 'done', bytes_total: 5e9, room_bytes: 0 }))).toBeNull();
  });

  it('ended moves are listed for a day after they end', () => {
    const now = Date.parse('2026-03-02T12:00:00Z');
    const list = [
      move({ id: 'active' }),
      move({ id: 'recent', state: 'done', finished_at: '2026-03-02T00:00:00Z' }),
      move({ id: 'old', state: 'failed', updated_at: '2026-03-01T11:00:00Z' }),
    ];
    expect(shownMoves(list, now).map((m) => m.id)).toEqual(['active', 'recent']);
  });
});
