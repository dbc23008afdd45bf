// The kinds of item a folder holds, in the order the folder's filter lists them.
import type { CaseItem } from '../core/api';

export const ITEM_KINDS = [
  { kind: 'clip', label: 'Clip', footage: true },
  { kind: 'snapshot', label: 'Snapshot', footage: true },
  { kind: 'frame_sequence', label: 'Frames', footage: true },
  { kind: 'event', label: 'Event', footage: false },
  { kind: 'audit_excerpt', label: 'Audit log', footage: false },
  { kind: 'note', label: 'Note', footage: false },
] as const;

export function kindLabel(kind: string): string {
  return ITEM_KINDS.find((k) => k.kind === kind)?.label ?? kind;
}

/** The kinds present among the items, in the kinds order, with how many of each. */
export function kindsPresent(items: Pick<CaseItem, 'kind'>[]): { kind: string; label: string; count: number }[] {
  return ITEM_KINDS.map(({ kind, label }) => ({ kind, label, count: items.filter((i) => i.kind === kind).length })).filter(
    (k) => k.count > 0,
  );
}

/** The item's start in ms, or NaN when it has none that parses. */
export const itemFromMs = (item: Pick<CaseItem, 'from'>): number => (item.from ? Date.parse(item.from) : NaN);
