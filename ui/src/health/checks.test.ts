import { expect, it } from 'vitest';
import { checksSummary, foldChecks, sortChecks } from './checks';

const checks = (statuses: string) => statuses.split(' ').map((status, i) => ({ id: `c${i}`, status }));

it('sorts failed, warning, passed, skipped and unknown, keeping the recorder order within a rank', () => {
  expect(sortChecks(checks('ok odd skipped warning failed ok failed')).map((c) => c.id)).toEqual(['c4', 'c6', 'c3', 'c0', 'c5', 'c2', 'c1']);
});

it.each([
  ['one failed and two warnings of seven', 'ok failed warning ok warning ok skipped', 3, 'Show the other 4'],
  ['six passing', 'ok ok ok ok ok ok', 0, 'Show all 6'],
  ['only problems', 'failed warning', 2, null],
])('folded, %s', (_name, statuses, shown, more) => {
  const folded = foldChecks(sortChecks(checks(statuses)), false);
  expect(folded.shown).toHaveLength(shown);
  expect(folded.more).toBe(more);
  expect(foldChecks(sortChecks(checks(statuses)), true).shown).toHaveLength(statuses.split(' ').length);
});

it.each([
  ['', 'No checks were reported.'],
  ['ok skipped', 'The check passed.'],
  ['ok ok skipped', 'All 2 checks passed.'],
  ['failed warning ok', '1 failed, 1 needs attention.'],
  ['warning warning', '2 need attention.'],
  ['failed failed ok', '2 failed.'],
])('summary of "%s" is %s', (statuses, text) => {
  expect(checksSummary(statuses ? checks(statuses) : [])).toBe(text);
});
