// The investigation page's own rules: which panes show, who may change what,
// and the details form's times and checks.
import type { Case } from '../core/api';

export const PANES_KEY = 'torvena.investigations.panes';
export const NARROW_QUERY = '(max-width: 1099px)';
export const REFRESH_MS = 20_000;

export interface PaneFlags {
  chat: boolean;
  folder: boolean;
}

/** Anything but an explicit false shows the pane; text that is not JSON shows both. */
export function parsePaneFlags(text: string | null): PaneFlags {
  try {
    const value: unknown = text === null ? {} : JSON.parse(text);
    const obj = typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};
    return { chat: obj.chat !== false, folder: obj.folder !== false };
  } catch {
    return { chat: true, folder: true };
  }
}

export function readPaneFlags(): PaneFlags {
  try {
    return parsePaneFlags(localStorage.getItem(PANES_KEY));
  } catch {
    return { chat: true, folder: true };
  }
}

export function storePaneFlags(flags: PaneFlags): void {
  try {
    localStorage.setItem(PANES_KEY, JSON.stringify(flags));
  } catch {
    // Without storage the choice lasts for this page only.
  }
}

export type Locked = null | 'closed' | 'read-only';

export function lockedOf(c: Pick<Case, 'state'>, canWrite: boolean): Locked {
  if (!canWrite) return 'read-only';
  return c.state === 'closed' ? 'closed' : null;
}

const pad = (n: number) => String(n).padStart(2, '0');

/** A time as a local date-and-time input's value with seconds; empty when it does not parse. */
export function localInputValue(text: string | undefined): string {
  const ms = text ? Date.parse(text) : NaN;
  if (Number.isNaN(ms)) return '';
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`;
}

/** A local input's value in ms; NaN when empty or not a time. */
export function localInputMs(value: string): number {
  const m = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/.exec(value);
  if (!m) return NaN;
  const [, y, mo, d, h, mi, s] = m.map(Number);
  return new Date(y, mo - 1, d, h, mi, Number.isNaN(s) ? 0 : s).getTime();
}

export interface DetailsForm {
  title: string;
  from: string;
  to: string;
}

/** The first rule the form breaks, or null when it can be saved. */
export function detailsProblem({ title, from, to }: DetailsForm): string | null {
  if (title.trim() === '') return 'Give the investigation a name.';
  if ((from === '') !== (to === '')) return 'Set both the start and the end, or neither.';
  if (from !== '' && !(localInputMs(to) > localInputMs(from))) return 'The end must be after the start.';
  return null;
}

export function detailsBody({ title, from, to }: DetailsForm): Record<string, string> {
  const body: Record<string, string> = { title: title.trim() };
  if (from !== '') {
    body.window_start = new Date(localInputMs(from)).toISOString();
    body.window_end = new Date(localInputMs(to)).toISOString();
  }
  return body;
}

export function releaseText(heldBytes: number, bytes: (n: number) => string): string {
  return heldBytes > 0
    ? `The ${bytes(heldBytes)} of footage it holds is released, so the recorder's normal retention can remove it.`
    : 'Any footage it holds is released.';
}
