import { describe, expect, it } from 'vitest';
import { closeTab, OLD_LAYOUT_KEY, readTabs, renameTab, shownCameras, tabTitle, TABS_KEY, type PlaybackTab, type TabList } from './tabs';

const store = (items: Record<string, string>) => ({
  getItem: (k: string) => items[k] ?? null,
  setItem: (k: string, v: string) => {
    items[k] = v;
  },
});
const tab = (id: string, extra: Partial<PlaybackTab> = {}): PlaybackTab => ({ id, name: null, cameras: [], atMs: null, driverId: null, ...extra });

describe('reading stored tabs', () => {
  it('cleans wrong fields and falls back to the first tab as active', () => {
    const items = {
      [TABS_KEY]: JSON.stringify({
        active: 'gone',
        tabs: [{ id: 7 }, { id: 't1', name: 3, cameras: ['a', 4, 'b'], atMs: '5', driverId: {} }, { id: 't2', name: 'Yard', atMs: 9 }],
      }),
    };
    expect(readTabs(store(items))).toEqual({
      active: 't1',
      tabs: [tab('t1', { cameras: ['a', 'b'] }), tab('t2', { name: 'Yard', atMs: 9 })],
    });
  });

  it.each([
    ['a list', '["a","b"]', ['a', 'b']],
    ['not a list', '{"a":1}', []],
    ['broken', '[', []],
  ])('without tabs, one tab from the old layout (%s) which stays untouched', (_, old, cameras) => {
    const items: Record<string, string> = { [TABS_KEY]: '{"tabs":[{"id":1}]}', [OLD_LAYOUT_KEY]: old };
    const list = readTabs(store(items));
    expect(list.tabs).toHaveLength(1);
    expect(list.tabs[0]).toMatchObject({ name: null, cameras, atMs: null, driverId: null });
    expect(list.active).toBe(list.tabs[0].id);
    expect(items[OLD_LAYOUT_KEY]).toBe(old);
  });

  it('a store that throws gives one empty tab', () => {
    const list = readTabs({ getItem: () => { throw new Error('denied'); }, setItem: () => {} });
    expect(list.tabs[0].cameras).toEqual([]);
  });
});

describe('tab actions', () => {
  const three: TabList = { active: 'c', tabs: [tab('a'), tab('b'), tab('c')] };
  it('closing the active last tab activates the one before it; the only tab cannot close', () => {
    expect(closeTab(three, 'c')).toEqual({ active: 'b', tabs: [tab('a'), tab('b')] });
    expect(closeTab({ ...three, active: 'a' }, 'a').active).toBe('b');
    const one = { active: 'a', tabs: [tab('a')] };
    expect(closeTab(one, 'a')).toBe(one);
  });

  it('renaming trims, and empty text goes back to the made-up title', () => {
    expect(renameTab(three, 'a', '  Gate  ').tabs[0].name).toBe('Gate');
    expect(renameTab(three, 'a', '   ').tabs[0].name).toBeNull();
  });

  it.each([
    [tab('t', { name: 'Mine', cameras: ['a'] }), 'Mine'],
    [tab('t', { cameras: ['a', 'gone', 'b'] }), '2 cameras'],
    [tab('t', { cameras: ['a', 'gone'] }), 'Front'],
    [tab('t', { cameras: ['gone'] }), 'New tab'],
  ])('title of %j is %s', (t, title) => {
    expect(tabTitle(t, (id) => ({ a: 'Front', b: 'Back' })[id] ?? null)).toBe(title);
  });

  it('shows only existing cameras, and one on a phone', () => {
    const t = tab('t', { cameras: ['gone', 'b', 'a'] });
    expect(shownCameras(t, ['a', 'b'], false)).toEqual(['b', 'a']);
    expect(shownCameras(t, ['a', 'b'], true)).toEqual(['b']);
    expect(shownCameras(tab('e', { cameras: ['gone'] }), ['a', 'b'], false)).toEqual([]);
    expect(shownCameras(tab('e'), ['a', 'b'], true)).toEqual(['a']);
  });
});
