// The list's selection under each filter, those needing review first, and the
// words of its cameras and state cells.
import { describe, expect, it } from 'vitest';
import type { Case } from '../core/api';
import { camerasText, shownCases, stateBadge } from './listRows';

const make = (id: string, fields: Partial<Case>): Case =>
  ({ id, title: id, state: 'open', origin: 'manual', summary: '', held_bytes: 0, item_count: 0, camera_ids: [], created_at: '', updated_at: '', ...fields }) as Case;

const CASES = [
  make('a', {}),
  make('b', { state: 'closed', review: 'dismissed' }),
  make('c', {}),
  make('d', { origin: 'auto', review: 'needs_review' }),
  make('e', { origin: 'manual', review: 'needs_review' }),
  make('f', { state: 'closed', origin: 'auto', review: 'expired' }),
];

describe('the investigation list', () => {
  it.each([
    ['open', ['d', 'a', 'c', 'e']],
    ['review', ['d']],
    ['closed', ['b', 'f']],
    ['all', ['d', 'a', 'b', 'c', 'e', 'f']],
  ] as const)('under "%s" shows %j', (filter, ids) => expect(shownCases([...CASES], filter).map((c) => c.id)).toEqual(ids));

  it.each([
    [[], 'None yet'],
    [['x'], 'Front'],
    [['x', 'gone'], 'Front, Removed camera'],
    [['x', 'y', 'z', 'w'], 'Front, Yard and 2 more'],
  ])('cameras %j read "%s"', (ids, text) => {
    const names: Record<string, string> = { x: 'Front', y: 'Yard', z: 'Drive', w: 'Back' };
    expect(camerasText(ids, (id) => names[id])).toBe(text);
  });

  it('badges each state', () => {
    expect(CASES.map((c) => stateBadge(c).text)).toEqual(['Open', 'Dismissed', 'Open', 'Needs review', 'Open', 'Closed, not reviewed']);
  });
});
