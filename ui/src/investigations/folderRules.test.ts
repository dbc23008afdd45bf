// Moving, showing a pending order, putting a removed item back and the body that adds it again.
import { describe, expect, it } from 'vitest';
import type { CaseItem } from '../core/api';
import { inPendingOrder, moveInOrder, reAddBody, undoOrder } from './folderRules';

describe('moveInOrder', () => {
  it.each<[string, string, -1 | 1, string[] | null]>([
    ['down swaps with the next', 'a', 1, ['b', 'a', 'c']],
    ['up swaps with the previous', 'c', -1, ['a', 'c', 'b']],
    ['up from the first goes nowhere', 'a', -1, null],
    ['down from the last goes nowhere', 'c', 1, null],
    ['an unknown id goes nowhere', 'x', 1, null],
  ])('%s', (_name, id, step, expected) => {
    expect(moveInOrder(['a', 'b', 'c'], id, step)).toEqual(expected);
  });
});

describe('inPendingOrder', () => {
  it('shows the pending order, with items it does not name kept at the end', () => {
    const items = ['a', 'b', 'c', 'new'].map((id) => ({ id }));
    expect(inPendingOrder(items, ['c', 'a', 'b']).map((i) => i.id)).toEqual(['c', 'a', 'b', 'new']);
    expect(inPendingOrder(items, null).map((i) => i.id)).toEqual(['a', 'b', 'c', 'new']);
  });
});

describe('undoOrder', () => {
  it.each<[string, string[], string[], string, string[] | null]>([
    ['back after its earlier neighbour', ['a', 'c', 'd', 'N'], ['a', 'b', 'c', 'd'], 'b', ['a', 'N', 'c', 'd']],
    ['after the nearest earlier one still there', ['a', 'd', 'N'], ['a', 'b', 'c', 'x', 'd'], 'x', ['a', 'N', 'd']],
    ['first when no earlier one is left', ['c', 'd', 'N'], ['a', 'b', 'c', 'd'], 'b', ['N', 'c', 'd']],
    ['the first item goes back first', ['b', 'c', 'N'], ['a', 'b', 'c'], 'a', ['N', 'b', 'c']],
    ['the last item needs no order', ['a', 'b', 'N'], ['a', 'b', 'c'], 'c', null],
    ['the only item needs no order', ['N'], ['a'], 'a', null],
  ])('%s', (_name, ids, remembered, removed, expected) => {
    expect(undoOrder(ids, 'N', remembered, removed)).toEqual(expected);
  });
});

describe('reAddBody', () => {
  const base = { id: 'i', text: '', camera_id: 'cam', from: 'F', to: 'T', held_bytes: 5, has_footage: true };
  it.each<[string, CaseItem, unknown]>([
    ['a clip with its caption', { ...base, kind: 'clip', caption: 'Van' }, { kind: 'clip', camera_id: 'cam', from: 'F', to: 'T', caption: 'Van' }],
    ['a snapshot with its crop, no empty caption', { ...base, kind: 'snapshot', caption: '', crop: { x: 1 } }, { kind: 'snapshot', camera_id: 'cam', from: 'F', crop: { x: 1 } }],
    ['frames with their rate', { ...base, kind: 'frame_sequence', every_seconds: 2 }, { kind: 'frame_sequence', camera_id: 'cam', from: 'F', to: 'T', every_seconds: 2 }],
    ['an event by its id', { ...base, kind: 'event', event: { id: 'e1' } }, { kind: 'event', event_id: 'e1' }],
    ['an event without its event', { ...base, kind: 'event' }, null],
    ['a note by its text', { ...base, kind: 'note', text: 'Seen at 9' }, { kind: 'note', text: 'Seen at 9' }],
    ['an audit excerpt cannot come back', { ...base, kind: 'audit_excerpt' }, null],
  ])('%s', (_name, item, expected) => {
    expect(reAddBody(item)).toEqual(expected);
  });
});
