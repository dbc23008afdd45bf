// The folder's order and undo rules: moving one item, showing a pending
// order, where an item put back goes, and what body adds a removed item again.
import type { CaseItem } from '../core/api';
import type { ItemBody } from '../core/investigations/addCaseItem';

/** The order with `id` swapped with its neighbour; null when it would leave the list or is not in it. */
export function moveInOrder(order: readonly string[], id: string, step: -1 | 1): string[] | null {
  const at = order.indexOf(id);
  const to = at + step;
  if (at < 0 || to < 0 || to >= order.length) return null;
  const next = [...order];
  [next[at], next[to]] = [next[to], next[at]];
  return next;
}

/** The items in the pending order; items it does not name keep their place after those it does. */
export function inPendingOrder<T extends Pick<CaseItem, 'id'>>(items: readonly T[], pending: readonly string[] | null): T[] {
  if (!pending) return [...items];
  const rank = new Map(pending.map((id, i) => [id, i]));
  const named = items.filter((i) => rank.has(i.id)).sort((a, b) => rank.get(a.id)! - rank.get(b.id)!);
  return [...named, ...items.filter((i) => !rank.has(i.id))];
}

/**
 * Where an item put back goes: right after the nearest item that stood before
 * the removed one and is still there, else first. The whole order to send, or
 * null when it lands at the end (where the recorder puts a new item anyway).
 */
export function undoOrder(ids: readonly string[], added: string, remembered: readonly string[], removed: string): string[] | null {
  const rest = ids.filter((i) => i !== added);
  const before = remembered.slice(0, Math.max(0, remembered.indexOf(removed)));
  const anchor = [...before].reverse().find((i) => rest.includes(i));
  const at = anchor === undefined ? 0 : rest.indexOf(anchor) + 1;
  if (at === rest.length) return null;
  return [...rest.slice(0, at), added, ...rest.slice(at)];
}

function pick(item: CaseItem, keys: (keyof CaseItem)[]): ItemBody {
  const body: ItemBody = { kind: item.kind };
  const given = body as Record<string, unknown>;
  for (const key of keys) if (item[key] !== undefined && item[key] !== null) given[key] = item[key];
  if (item.caption) body.caption = item.caption;
  return body;
}

/** The body that adds a removed item again; null for kinds that cannot be added by hand. */
export function reAddBody(item: CaseItem): ItemBody | null {
  switch (item.kind) {
    case 'clip':
      return pick(item, ['camera_id', 'from', 'to']);
    case 'snapshot':
      return pick(item, ['camera_id', 'from', 'crop']);
    case 'frame_sequence':
      return pick(item, ['camera_id', 'from', 'to', 'every_seconds']);
    case 'event':
      return item.event ? { ...pick(item, []), event_id: item.event.id } : null;
    case 'note':
      return { kind: 'note', text: item.text };
    default:
      return null;
  }
}
