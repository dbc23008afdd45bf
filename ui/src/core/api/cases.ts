// Investigations (cases): the folder of evidence, its review, chat and download.
import { answer, bool, count, id, list, listOr, needed, nullable, num, oneOf, or, raw, record, str, text } from './decode';
import { p, query, type Body, type Requests } from './request';
import type { OnEvent } from './ai';

export interface Actor {
  kind?: string;
  id?: string;
  name?: string;
}

export interface CaseItem {
  id: string;
  kind: string;
  camera_id?: string;
  from?: string;
  to?: string;
  caption?: string;
  text: string;
  /** Handed back unchanged when the item is added again. */
  crop?: unknown;
  every_seconds?: number;
  event?: { id: string; message?: string };
  audit_entries?: { id: string; occurred_at: string; actor_id: string; action: string; outcome: string }[];
  has_footage?: boolean;
  held_bytes?: number;
  added_by?: Actor;
}

export interface CaseExport {
  id: string;
  state?: 'building' | 'ready' | 'failed' | string;
  progress?: number;
  stage?: string;
  size_bytes?: number;
  sha256?: string;
  /** Texts of the items left out of the file. */
  skipped?: string[];
  error?: string;
  requested_by?: string;
  created_at?: string;
  ready_at?: string;
}

/** One incident of the auto investigations, as the folder's review strip reads it. */
export interface CaseIncident {
  id: string;
  case_id?: string;
  created_at?: string;
  reason?: string;
  score?: number | null;
}

export interface Case {
  id: string;
  title: string;
  /** A state this console does not know reads as "open". */
  state: 'open' | 'closed';
  origin: string;
  review?: 'needs_review' | 'confirmed' | 'dismissed' | 'expired';
  category?: string;
  score?: number | null;
  summary: string;
  summary_by?: Actor;
  held_bytes: number;
  item_count: number;
  camera_ids: string[];
  window_start?: string;
  window_end?: string;
  created_at: string;
  updated_at: string;
  closed_at?: string;
  reviewed_at?: string;
  opened_by?: Actor;
  reviewed_by?: Actor;
  /** The detail answer only. */
  items?: CaseItem[];
  export?: CaseExport;
}

export interface CaseMessagePart {
  text?: string;
  tool?: unknown;
  note?: string;
}

export interface CaseMessage {
  id?: string;
  role?: string;
  parts?: CaseMessagePart[];
  ended?: string;
  error?: string;
}

const actor = record<Actor>({ kind: text, id: text, name: text });
const score = nullable(num);

export const caseItem = record<CaseItem>({
  id,
  kind: str,
  camera_id: text,
  from: text,
  to: text,
  caption: text,
  text: str,
  crop: raw,
  every_seconds: num,
  event: record<NonNullable<CaseItem['event']>>({ id: needed(text, 'event id'), message: text }),
  audit_entries: list(
    record<NonNullable<CaseItem['audit_entries']>[number]>({ id, occurred_at: str, actor_id: str, action: str, outcome: str }),
  ),
  has_footage: bool,
  held_bytes: num,
  added_by: actor,
});

export const caseExport = record<CaseExport>({
  id,
  state: text,
  progress: num,
  stage: text,
  size_bytes: num,
  sha256: text,
  skipped: list(text),
  error: text,
  requested_by: text,
  created_at: text,
  ready_at: text,
});

export const caseRecord = record<Case>({
  id,
  title: str,
  state: or(oneOf('open', 'closed'), 'open'),
  origin: str,
  review: oneOf('needs_review', 'confirmed', 'dismissed', 'expired'),
  category: text,
  score,
  summary: str,
  summary_by: actor,
  held_bytes: count,
  item_count: count,
  camera_ids: listOr(text),
  window_start: text,
  window_end: text,
  created_at: str,
  updated_at: str,
  closed_at: text,
  reviewed_at: text,
  opened_by: actor,
  reviewed_by: actor,
  items: list(caseItem),
  export: caseExport,
});

const caseMessage = record<CaseMessage>({
  id: text,
  role: text,
  parts: list(record<CaseMessagePart>({ text: text, tool: raw, note: text })),
  ended: text,
  error: text,
});

const oneCase = answer(caseRecord, 'an investigation');
const oneItem = answer(caseItem, 'an investigation item');
const oneExport = answer(caseExport, 'an investigation download');

export function casesApi({ backend, get, post, put, patch, del, list }: Requests) {
  return {
    cases: (state?: string | null, review?: string | null) => list('/v1/cases' + query({ state, review }), caseRecord, 'investigations'),
    createCase: (body: Body) => post('/v1/cases', body, oneCase),
    case: (id: string) => get(p`/v1/cases/${id}`, oneCase),
    patchCase: (id: string, body: Body) => patch(p`/v1/cases/${id}`, body),
    deleteCase: (id: string) => del(p`/v1/cases/${id}`),
    reviewCase: (id: string, decision: string) => post(p`/v1/cases/${id}/review`, { decision }),
    addCaseItem: (id: string, body: Body) => post(p`/v1/cases/${id}/items`, body, oneItem),
    patchCaseItem: (id: string, item: string, body: Body) => patch(p`/v1/cases/${id}/items/${item}`, body),
    deleteCaseItem: (id: string, item: string) => del(p`/v1/cases/${id}/items/${item}`),
    orderCaseItems: (id: string, ids: string[]) => put(p`/v1/cases/${id}/items/order`, { ids }),
    caseMessages: (id: string) => list(p`/v1/cases/${id}/messages`, caseMessage, 'investigation messages'),
    caseChat: (id: string, message: string, onEvent: OnEvent, signal?: AbortSignal | null) =>
      backend.stream(p`/v1/cases/${id}/chat`, { message }, onEvent, signal),
    startCaseExport: (id: string) => post(p`/v1/cases/${id}/exports`, {}, oneExport),
    caseExport: (id: string, exportId: string) => get(p`/v1/cases/${id}/exports/${exportId}`, oneExport),
    caseExportUrl: (id: string, exportId: string) => p`/v1/cases/${id}/exports/${exportId}/download`,
    /** The finished file, fetched with the session's bearer header (never a token in the address). */
    caseExportFile: (id: string, exportId: string) => backend.blob(p`/v1/cases/${id}/exports/${exportId}/download`),
  };
}
