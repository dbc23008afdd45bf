// What the wall shows and when: its stored settings, its pages and the time
// of its daily reload.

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

/** The pages of a layout, over the cameras in the console's order. */
export function kioskPages(layout: string, cameras: { id: string; offline: boolean }[]): KioskPage[] {
  const grid = GRIDS[layout];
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
