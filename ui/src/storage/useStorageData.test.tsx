import { act, renderHook } from '@testing-library/preact';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import type { ConsoleApi } from '../core/api';
import { MOVE_POLL_MS, useStorageData } from './useStorageData';
import type { StorageMove } from '../core/storage/types';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const running = { id: 'm1', state: 'running', stage: 'footage', bytes_total: 10, bytes_done: 1 } as StorageMove;

function fakeApi(movesAnswers: StorageMove[][]) {
  const calls = { volumes: 0, moves: 0 };
  const api = {
    volumes: async () => {
      calls.volumes++;
      return [{ id: 'v1', mount_path: '/a' }];
    },
    storageBreakdown: async () => ({ total_bytes: 1 }),
    storageAssignments: async () => {
      throw new Error('older recorder');
    },
    storageMoves: async () => {
      calls.moves++;
      return movesAnswers[Math.min(calls.moves - 1, movesAnswers.length - 1)];
    },
  } as unknown as ConsoleApi;
  return { api, calls };
}

const settle = () => act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });

it('follows a running move every few seconds and loads everything again when it ends', async () => {
  const { api, calls } = fakeApi([[running], [{ ...running, bytes_done: 5 }], [{ ...running, state: 'done' }], [{ ...running, state: 'done' }]]);
  const { result } = renderHook(() => useStorageData(api));
  await settle();
  expect(result.current.data?.assignments).toBeNull();
  expect(calls).toEqual({ volumes: 1, moves: 1 });

  await act(async () => {
    await vi.advanceTimersByTimeAsync(MOVE_POLL_MS);
  });
  expect(calls.moves).toBe(2);
  expect(result.current.moves[0].bytes_done).toBe(5);
  expect(calls.volumes).toBe(1);

  await act(async () => {
    await vi.advanceTimersByTimeAsync(MOVE_POLL_MS);
  });
  expect(calls.volumes).toBe(2);
  expect(result.current.moves[0].state).toBe('done');

  // Nothing runs any more: no further polls.
  const moves = calls.moves;
  await act(async () => {
    await vi.advanceTimersByTimeAsync(MOVE_POLL_MS * 3);
  });
  expect(calls.moves).toBe(moves);
});

it('does not poll while no move is active', async () => {
  const { api, calls } = fakeApi([[{ ...running, state: 'failed' }]]);
  renderHook(() => useStorageData(api));
  await settle();
  await act(async () => {
    await vi.advanceTimersByTimeAsync(MOVE_POLL_MS * 3);
  });
  expect(calls.moves).toBe(1);
});
