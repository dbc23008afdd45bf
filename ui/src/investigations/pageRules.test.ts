// The page's stored pane flags, editing rights and the details form.
import { describe, expect, it } from 'vitest';
import { deleteText } from './PageDialogs';
import { detailsBody, detailsProblem, localInputValue, lockedOf, parsePaneFlags } from './pageRules';

describe('parsePaneFlags', () => {
  it.each<[string, string | null, { chat: boolean; folder: boolean }]>([
    ['nothing stored shows both', null, { chat: true, folder: true }],
    ['only an explicit false hides', '{"chat":false,"folder":0}', { chat: false, folder: true }],
    ['text that is not JSON shows both', '{chat', { chat: true, folder: true }],
    ['JSON that is not an object shows both', '"no"', { chat: true, folder: true }],
  ])('%s', (_name, text, flags) => {
    expect(parsePaneFlags(text)).toEqual(flags);
  });
});

describe('lockedOf', () => {
  it('is read-only without the right to write, whatever the state', () => {
    expect(lockedOf({ state: 'open' }, false)).toBe('read-only');
    expect(lockedOf({ state: 'closed' }, true)).toBe('closed');
    expect(lockedOf({ state: 'open' }, true)).toBeNull();
  });
});

describe('the details form', () => {
  it('shows a window in local time with seconds', () => {
    expect(localInputValue(new Date(2026, 2, 3, 9, 5, 7).toISOString())).toBe('2026-03-03T09:05:07');
    expect(localInputValue(undefined)).toBe('');
  });

  it.each<[string, { title: string; from: string; to: string }, string | null]>([
    ['a blank name', { title: '  ', from: '', to: '' }, 'Give the investigation a name.'],
    ['only a start', { title: 'A', from: '2026-03-03T09:00:00', to: '' }, 'Set both the start and the end, or neither.'],
    ['only an end', { title: 'A', from: '', to: '2026-03-03T09:00:00' }, 'Set both the start and the end, or neither.'],
    ['an end equal to the start', { title: 'A', from: '2026-03-03T09:00:00', to: '2026-03-03T09:00:00' }, 'The end must be after the start.'],
    ['an end one second after', { title: 'A', from: '2026-03-03T09:00:00', to: '2026-03-03T09:00:01' }, null],
    ['neither time', { title: 'A', from: '', to: '' }, null],
  ])('%s', (_name, form, problem) => {
    expect(detailsProblem(form)).toBe(problem);
  });

  it('sends the trimmed title alone when both times are cleared, else the window too', () => {
    expect(detailsBody({ title: ' Shed ', from: '', to: '' })).toEqual({ title: 'Shed' });
    expect(detailsBody({ title: 'Shed', from: '2026-03-03T09:00:00', to: '2026-03-03T09:30:05' })).toEqual({
      title: 'Shed',
      window_start: new Date(2026, 2, 3, 9, 0, 0).toISOString(),
      window_end: new Date(2026, 2, 3, 9, 30, 5).toISOString(),
    });
  });
});

describe('deleteText', () => {
  it('names the release only for an open investigation', () => {
    const open = deleteText({ item_count: 1, state: 'open', held_bytes: 0 });
    expect(open).toBe(
      'This removes the folder with its 1 item, the notes, the conversation with the assistant and any download built from it. Any footage it holds is released. The recordings themselves are not deleted. This cannot be undone.',
    );
    expect(deleteText({ item_count: 2, state: 'closed', held_bytes: 9 })).not.toContain('released');
  });
});
