// What the Live screen keeps in this browser: the layout and whether the
// camera list is open. Storage that fails is ignored: changes still apply for the visit.

export const LAYOUT_KEY = 'torvena.live.layout';
export const PANEL_KEY = 'torvena.cameraPanel';

/** The stored layout, or null when none was ever stored (or it can't be read). */
export function readLayout(): string[] | null {
  try {
    const text = localStorage.getItem(LAYOUT_KEY);
    if (text === null) return null;
    const value: unknown = JSON.parse(text);
    return Array.isArray(value) ? value.filter((x): x is string => typeof x === 'string') : null;
  } catch {
    return null;
  }
}

export function writeLayout(ids: readonly string[]): void {
  try {
    localStorage.setItem(LAYOUT_KEY, JSON.stringify(ids));
  } catch {
    // Kept for this visit only.
  }
}

export function readPanelOpen(): boolean {
  try {
    return localStorage.getItem(PANEL_KEY) !== 'closed';
  } catch {
    return true;
  }
}

export function writePanelOpen(open: boolean): void {
  try {
    localStorage.setItem(PANEL_KEY, open ? 'open' : 'closed');
  } catch {
    // Kept for this visit only.
  }
}
