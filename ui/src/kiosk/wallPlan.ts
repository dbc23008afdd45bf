// What the wall shows and when: its stored settings, its pages and the time
// of its daily reload.
import { own } from '../core/own';

export const CYCLES = [10, 20, 30, 60, 120, 300];
const SETTINGS_KEY = 'torvena.kiosk';

export interface KioskSettings {
  layout: string;
  cycleS: number;
}

const DEFAULTS: KioskSettings = { layout: 'auto', cycleS: 20 };

export function readKioskSettings(storage: Pick<Storage, 'getItem'> = localStorage): KioskSettings {
  try {
    const stored = JSON.parse(storage.getItem(SETTINGS_KEY) ?? 'null') as Partial<KioskSettings> | null;
    return {
      layout: typeof stored?.layout === 'string' ? stored.layout : DEFAULTS.layout,
      cycleS: CYCLES.includes(stored?.cycleS as number) ? (stored!.cycleS as number) : DEFAULTS.cycleS,
    };
  } catch {
    return { ...DEFAULTS };
  }
}

export function saveKioskSettings(settings: KioskSettings, storage: Pick<Storage, 'setItem'> = localStorage): void {
  try {
    storage.setItem(SETTINGS_KEY, JSON.stringify(settings));
  } catch {
    // A screen whose storage is full still shows its wall; the choice lasts until the next reload.
  }
}

export interface KioskPage {
  ids: string[];
  grid?: number;
}

const GRIDS: Record<string, number> = { grid2: 2, grid3: 3, grid4: 4 };

interface Named {
  id: string;
}

/** The saved view a layout follows, when it names one that still exists. */
export const viewOf = <V extends Named>(layout: string, views: readonly V[]): V | undefined =>
  layout.startsWith('view:') ? views.find((v) => v.id === layout.slice(5)) : undefined;

/** The tour a layout follows, when it names one that still exists. */
export const tourOf = <T extends Named>(layout: string, tours: readonly T[]): T | undefined =>
  layout.startsWith('tour:') ? tours.find((t) => t.id === layout.slice(5)) : undefined;

/** The layout as shown: one naming a deleted view or tour shows every camera. */
export function effectiveLayout(layout: string, views: readonly Named[], tours: readonly Named[]): string {
  if (layout.startsWith('view:')) return viewOf(layout, views) ? layout : 'auto';
  if (layout.startsWith('tour:')) return tourOf(layout, tours) ? layout : 'auto';
  return layout;
}

/**
 * The pages of a layout, over the cameras in the console's order. A tour's
 * pages are its steps, which follow their own clock, so they are not made here.
 */
export function kioskPages(
  layout: string,
  cameras: { id: string; offline: boolean }[],
  views: readonly { id: string; cameras: string[] }[] = [],
): KioskPage[] {
  const view = viewOf(layout, views);
  if (view) return [{ ids: view.cameras }];
  const grid = own(GRIDS, layout);
  if (grid) {
    const size = grid * grid;
    const pages: KioskPage[] = [];
    for (let i = 0; i < cameras.length; i += size) pages.push({ ids: cameras.slice(i, i + size).map((c) => c.id), grid });
    return pages.length ? pages : [{ ids: [], grid }];
  }
  if (layout === 'single') {
    const live = cameras.filter((c) => !c.offline);
    return (live.length ? live : cameras).map((c) => ({ ids: [c.id] }));
  }
  return [{ ids: cameras.map((c) => c.id) }];
}

/** 04:00 local time today when still ahead, else tomorrow. */
export function nextDailyReload(now: number): number {
  const at = new Date(now);
  at.setHours(4, 0, 0, 0);
  if (at.getTime() <= now) at.setDate(at.getDate() + 1);
  return at.getTime();
}

/** "20 s", "2 min". */
export const cycleText = (seconds: number) => (seconds < 60 ? `${seconds} s` : `${seconds / 60} min`);
