import { act, renderHook } from '@testing-library/preact';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import type { LogPage, LogQuery } from '../core/api';
import { useRecorderLog } from './useRecorderLog';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const page = (from: number, to: number, oldest = 1): LogPage => ({
  lines: Array.from({ length: to - from + 1 }, (_, i) => ({ seq: from + i, text: `l${from + i}` })),
  next: to,
  oldest,
});
const flush = () => act(async () => {
  await vi.advanceTimersByTimeAsync(0);
});

it('reads again 2 s after each read ends, after the last line, and reports missed lines', async () => {
  const answers = [page(1, 3), page(10, 11, 9)];
  const logs = vi.fn(async (_q: LogQuery) => answers.shift() ?? page(12, 11, 9));
  const { result } = renderHook(() => useRecorderLog(logs, 'info', '', false));
  await flush();
  expect(result.current.lines.map((l) => l.seq)).toEqual([1, 2, 3]);
  await act(async () => {
    await vi.advanceTimersByTimeAsync(1_999);
  });
  expect(logs).toHaveBeenCalledTimes(1);
  await act(async () => {
    await vi.advanceTimersByTimeAsync(1);
  });
  expect(logs.mock.calls[1][0]).toMatchObject({ after: 3, level: 'info', limit: 2_000 });
  expect(result.current.lines.map((l) => l.seq)).toEqual([1, 2, 3, 10, 11]);
  expect(result.current.missed).toBe(true);
});

it.each([
  ['forbidden', { kind: 'server', status: 403, message: 'forbidden' }, 1],
  ['signed out', { kind: 'unauthorized' }, 1],
  ['down', { kind: 'network', message: 'refused' }, 2],
])('a %s failure keeps the lines and reads again only when it may', async (_name, failure, calls) => {
  const logs = vi.fn().mockResolvedValueOnce(page(1, 2)).mockRejectedValue(failure);
  const { result } = renderHook(() => useRecorderLog(logs, 'info', '', false));
  await flush();
  await act(async () => {
    await vi.advanceTimersByTimeAsync(2_000);
  });
  expect(result.current.error).toEqual(failure);
  expect(result.current.lines).toHaveLength(2);
  await act(async () => {
    await vi.advanceTimersByTimeAsync(10_000);
  });
  expect(logs.mock.calls.length - 1).toBe(calls === 1 ? 1 : 6);
});

it('a new filter forgets the cursor and the lines; pausing stops the reads', async () => {
  const logs = vi.fn(async (q: LogQuery) => (q.after == null ? page(5, 6) : page(7, 6)));
  const { result, rerender } = renderHook((p: { level: string; paused: boolean }) => useRecorderLog(logs, p.level, '', p.paused), {
    initialProps: { level: 'info', paused: false },
  });
  await flush();
  rerender({ level: 'error', paused: false });
  await flush();
  expect(logs.mock.calls[1][0]).toMatchObject({ after: null, level: 'error' });
  expect(result.current.lines.map((l) => l.seq)).toEqual([5, 6]);
  rerender({ level: 'error', paused: true });
  const before = logs.mock.calls.length;
  await act(async () => {
    await vi.advanceTimersByTimeAsync(20_000);
  });
  expect(logs).toHaveBeenCalledTimes(before);
});

it('with a host, a recorder that is down gives way to the log files, numbered here and read after their cursor', async () => {
  const logs = vi.fn().mockRejectedValue({ kind: 'network', message: 'refused' });
  const logsRead = vi
    .fn()
    .mockResolvedValueOnce({ cursor: 'c1', lines: [{ text: 'a' }, { text: 'b', level: 'warn' }] })
    .mockResolvedValue({ cursor: 'c2', lines: [{ text: 'c' }] });
  const host = { logsRead };
  const { result } = renderHook(() => useRecorderLog(logs, 'info', '', false, host));
  await flush();
  await flush();
  expect(result.current.source).toBe('files');
  expect(result.current.filesMode).toBe('fallback');
  expect(result.current.error).toBeNull();
  expect(logsRead.mock.calls[0]).toEqual([null, 500]);
  await act(async () => {
    await vi.advanceTimersByTimeAsync(2_000);
  });
  expect(logsRead.mock.calls[1]).toEqual(['c1', 3_000]);
  expect(result.current.lines.map((l) => [l.seq, l.text])).toEqual([[1, 'a'], [2, 'b'], [3, 'c']]);
  act(() => result.current.switchTo('recorder'));
  await flush();
  expect(result.current.lines).toEqual([]);
  expect(logs).toHaveBeenCalledTimes(2);
});
