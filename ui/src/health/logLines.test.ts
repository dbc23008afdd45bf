import { describe, expect, it, vi } from 'vitest';
import type { LogPage, LogQuery } from '../core/api';
import { copyText, levelRank, lineMatches, MAX_LINES, mergeLines, readRecorderLog } from './logLines';

const lines = (from: number, count: number) => Array.from({ length: count }, (_, i) => ({ seq: from + i, text: `line ${from + i}` }));

/** A recorder holding lines `oldest`..`newest`, answering pages of at most `limit`. */
function recorder(oldest: number, newest: number) {
  return vi.fn(async ({ after, limit }: LogQuery): Promise<LogPage> => {
    const start = after == null ? Math.max(oldest, newest - limit! + 1) : Math.max(oldest, after + 1);
    const got = start > newest ? [] : lines(start, Math.min(limit!, newest - start + 1));
    return { lines: got, next: got.length ? got[got.length - 1].seq : (after ?? newest), oldest };
  });
}

describe('reading the recorder log', () => {
  it.each([
    ['a first read takes the latest page, then sees nothing more', 1, 5_000, null, 2, 3_001, 5_000, false],
    ['a read after a pause pages to the end and keeps the last 3,000', 1, 9_000, 2_000, 4, 6_001, 9_000, false],
    ['a read stops after eight pages', 1, 30_000, 0, 8, 13_001, 16_000, false],
    ['lines gone from the recorder are missed', 500, 900, 100, 1, 500, 900, true],
    ['nothing new', 1, 900, 900, 1, null, 900, false],
  ])('%s', async (_name, oldest, newest, cursor, pages, first, next, missed) => {
    const logs = recorder(oldest, newest);
    const result = await readRecorderLog(logs, cursor, 'info', '  disk ');
    expect(logs).toHaveBeenCalledTimes(pages);
    expect(logs.mock.calls[0][0]).toEqual({ after: cursor, level: 'info', q: 'disk', limit: 2_000 });
    expect(result.lines[0]?.seq ?? null).toBe(first);
    expect(result.cursor).toBe(next);
    expect(result.missed).toBe(missed);
  });

  it('stops when the cursor does not move on', async () => {
    const logs = vi.fn(async () => ({ lines: lines(1, 2_000), next: 7, oldest: 1 }));
    expect((await readRecorderLog(logs, 7, 'info', '')).cursor).toBe(7);
    expect(logs).toHaveBeenCalledTimes(1);
  });
});

describe('lines', () => {
  it('merge only newer lines, in order, keeping the last 3,000', () => {
    const held = lines(1, 2_990);
    const merged = mergeLines(held, [...lines(2_995, 20).reverse(), ...lines(2_980, 5)]);
    expect(merged).toHaveLength(MAX_LINES);
    expect(merged[merged.length - 1].seq).toBe(3_014);
    expect(merged.slice(-20).map((l) => l.seq)).toEqual(lines(2_995, 20).map((l) => l.seq));
  });

  it.each([
    ['TRACE', 0], ['debug', 0], ['Warning', 2], ['warn', 2], ['ERR', 3], ['panic', 3], ['fatal', 3], ['notice', 1], [undefined, 1],
  ])('level %s ranks %i', (level, rank) => {
    expect(levelRank(level)).toBe(rank);
  });

  it('filter by level and text, and copy as time, level and text', () => {
    const shown = [
      { seq: 1, t: '2026-03-10T10:00:00Z', level: 'warn', text: 'Disk almost FULL' },
      { seq: 2, level: 'info', text: 'disk ok' },
      { seq: 3, t: '2026-03-10T10:00:02Z', text: 'no level' },
    ];
    expect(shown.filter((l) => lineMatches(l, 'warn', ' full '))).toEqual([shown[0]]);
    expect(shown.filter((l) => lineMatches(l, 'info', 'disk'))).toHaveLength(2);
    expect(copyText(shown)).toBe('2026-03-10T10:00:00Z WARN Disk almost FULL\nINFO disk ok\n2026-03-10T10:00:02Z no level');
  });
});
