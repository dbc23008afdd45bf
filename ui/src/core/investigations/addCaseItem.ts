// Adding one item to an investigation. A moment just before now can still lie
// ahead of the recorder's clock; it refuses those, and one retry a little
// earlier gets the footage that is there.
import type { CaseItem, ConsoleApi } from '../api';
import type { CameraView } from '../state';
import type { ConsoleEvent } from '../wasm';
import { isApiError } from '../errors';

export const FUTURE_SHIFT_MS = 15_000;

export interface ItemBody {
  kind: string;
  camera_id?: string;
  event_id?: string;
  from?: string;
  to?: string;
  caption?: string;
  [key: string]: unknown;
}

export type PendingAddition =
  | { kind: 'clip'; cam: CameraView; fromMs: number; toMs: number }
  | { kind: 'snapshot'; cam: CameraView; atMs: number }
  | { kind: 'event'; event: ConsoleEvent; cam?: CameraView };

const iso = (ms: number) => new Date(ms).toISOString();

export function itemBody(addition: PendingAddition, caption: string): ItemBody {
  const said = caption.trim() === '' ? {} : { caption: caption.trim() };
  if (addition.kind === 'clip')
    return { kind: 'clip', camera_id: addition.cam.id, from: iso(addition.fromMs), to: iso(addition.toMs), ...said };
  if (addition.kind === 'snapshot') return { kind: 'snapshot', camera_id: addition.cam.id, from: iso(addition.atMs), ...said };
  return { kind: 'event', event_id: addition.event.id, ...said };
}

const inTheFuture = (error: unknown) =>
  isApiError(error) && error.status === 400 && /in the future/i.test(error.message ?? '');

const earlier = (text: string) => iso(Date.parse(text) - FUTURE_SHIFT_MS);

/** The body moved earlier for one retry; null when nothing of the range would be left. */
export function shiftedBody(body: ItemBody): ItemBody | null {
  const next = { ...body };
  if (body.kind === 'snapshot') {
    if (body.from) next.from = earlier(body.from);
  } else if (body.to) next.to = earlier(body.to);
  if (next.from && next.to && !(Date.parse(next.to) > Date.parse(next.from))) return null;
  return next;
}

export async function addCaseItemWithRetry(api: Pick<ConsoleApi, 'addCaseItem'>, caseId: string, body: ItemBody): Promise<CaseItem> {
  try {
    return await api.addCaseItem(caseId, body);
  } catch (error) {
    if (!inTheFuture(error)) throw error;
    const again = shiftedBody(body);
    if (!again) throw error;
    return api.addCaseItem(caseId, again);
  }
}
