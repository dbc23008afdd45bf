// Walking the incidents behind an investigation, page by page.
import { describe, expect, it, vi } from 'vitest';
import type { CaseIncident } from '../core/api';
import { incidentsOf, strongestReason } from './incidents';

const C = { id: 'case-1', created_at: '2026-03-03T12:00:00Z' };
const inc = (id: string, at: string, case_id = 'case-1', extra: Partial<CaseIncident> = {}): CaseIncident => ({ id, case_id, created_at: at, ...extra });

function pages(answers: { items: CaseIncident[]; next_before: string | null }[] | Error) {
  return { incidents: vi.fn(async () => (answers instanceof Error ? Promise.reject(answers) : answers.shift()!)) };
}

describe('incidentsOf', () => {
  it('keeps this investigation’s incidents and follows the pages with their cursor', async () => {
    const api = pages([
      { items: [inc('1', '2026-03-03T13:00:00Z'), inc('2', '2026-03-03T12:30:00Z', 'other')], next_before: 'p2' },
      { items: [inc('3', '2026-03-03T11:30:00Z')], next_before: null },
    ]);
    expect((await incidentsOf(api as never, C)).map((i) => i.id)).toEqual(['1', '3']);
    expect(api.incidents.mock.calls).toEqual([[{ limit: 200 }], [{ limit: 200, before: 'p2' }]]);
  });

  it('stops once a page ends more than an hour before the investigation, or comes back empty', async () => {
    const old = pages([
      { items: [inc('1', '2026-03-03T10:59:59Z')], next_before: 'p2' },
      { items: [inc('2', '2026-03-03T10:00:00Z')], next_before: null },
    ]);
    expect((await incidentsOf(old as never, C)).map((i) => i.id)).toEqual(['1']);
    expect(old.incidents).toHaveBeenCalledTimes(1);
    const empty = pages([{ items: [], next_before: 'p2' }]);
    expect(await incidentsOf(empty as never, C)).toEqual([]);
    expect(empty.incidents).toHaveBeenCalledTimes(1);
  });

  it('reads at most 50 pages, and a failure counts as none', async () => {
    const endless = { incidents: vi.fn(async () => ({ items: [inc('x', '2026-03-03T13:00:00Z')], next_before: 'more' })) };
    expect(await incidentsOf(endless as never, C)).toHaveLength(50);
    expect(await incidentsOf(pages(new Error('down')) as never, C)).toEqual([]);
  });
});

describe('strongestReason', () => {
  it('takes the highest score with a reason; a missing score is 0 and the first wins a tie', () => {
    expect(
      strongestReason([
        inc('a', '', '', { reason: 'first', score: 3 }),
        inc('b', '', '', { score: 9 }),
        inc('c', '', '', { reason: 'tie', score: 3 }),
        inc('d', '', '', { reason: 'none' }),
      ]),
    ).toBe('first');
    expect(strongestReason([inc('a', '', '')])).toBeNull();
  });
});
