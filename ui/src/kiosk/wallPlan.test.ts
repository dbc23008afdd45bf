import { describe, expect, it } from 'vitest';
import { cycleText, effectiveLayout, kioskPages, nextDailyReload, readKioskSettings } from './wallPlan';

const cams = (n: number, offline = false) => Array.from({ length: n }, (_, i) => ({ id: `c${i}`, offline }));

describe('wall pages', () => {
  it('cuts 10 cameras into a page of 9 and a page of 1 on a 3 × 3 grid', () => {
    const pages = kioskPages('grid3', cams(10));
    expect(pages.map((p) => [p.ids.length, p.grid])).toEqual([
      [9, 3],
      [1, 3],
    ]);
  });

  it.each([
    ['grid2', 0, [{ ids: [], grid: 2 }]],
    ['auto', 3, [{ ids: ['c0', 'c1', 'c2'] }]],
    ['view:gone', 2, [{ ids: ['c0', 'c1'] }]],
  ])('%s over %i cameras', (layout, n, pages) => {
    expect(kioskPages(layout, cams(n))).toEqual(pages);
  });

  it('pages through every camera one at a time, skipping the offline unless all are', () => {
    expect(kioskPages('single', [...cams(2), { id: 'x', offline: true }]).map((p) => p.ids)).toEqual([['c0'], ['c1']]);
    expect(kioskPages('single', cams(3, true))).toHaveLength(3);
  });
});

describe('saved views and tours as layouts', () => {
  const views = [{ id: 'v1', name: 'Doors', cameras: ['c2', 'c0'] }];
  const tours = [{ id: 't1', name: 'Round' }];

  it.each([
    ['view:v1', 'view:v1'],
    ['tour:t1', 'tour:t1'],
    // Deleted since the screen chose them: every camera, and the menu marks "All cameras".
    ['view:gone', 'auto'],
    ['tour:gone', 'auto'],
    ['view:t1', 'auto'],
    ['grid3', 'grid3'],
  ])('%s is shown as %s', (layout, shown) => expect(effectiveLayout(layout, views, tours)).toBe(shown));

  it("shows a view's cameras on one page in the view's order, whatever the console's order", () => {
    expect(kioskPages('view:v1', cams(3), views)).toEqual([{ ids: ['c2', 'c0'] }]);
  });
});

describe('wall settings and times', () => {
  const stored = (text: string | null) => ({ getItem: () => text });
  it.each([
    [null, { layout: 'auto', cycleS: 20 }],
    ['{bad', { layout: 'auto', cycleS: 20 }],
    ['{"layout":"tour:7","cycleS":45}', { layout: 'tour:7', cycleS: 20 }],
    ['{"layout":"grid3","cycleS":30}', { layout: 'grid3', cycleS: 30 }],
  ])('reads %s', (text, settings) => expect(readKioskSettings(stored(text))).toEqual(settings));

  it('reloads at the next 04:00 local time', () => {
    const at = (h: number, m = 0) => new Date(2026, 2, 1, h, m).getTime();
    expect(nextDailyReload(at(3, 59))).toBe(at(4));
    expect(nextDailyReload(at(4))).toBe(new Date(2026, 2, 2, 4).getTime());
    expect(nextDailyReload(at(23))).toBe(new Date(2026, 2, 2, 4).getTime());
  });

  it('writes the page time in seconds or minutes', () => {
    expect(CYCLE_TEXTS).toEqual(['10 s', '20 s', '30 s', '1 min', '2 min', '5 min']);
  });
});

const CYCLE_TEXTS = [10, 20, 30, 60, 120, 300].map(cycleText);
