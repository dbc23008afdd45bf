// Investigations (cases): the folder of evidence, its review, chat and download.
import { p, query, type Body, type Done, type Requests } from './request';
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

export function casesApi({ backend, get, post, put, patch, del, list }: Requests) {
  return {
    cases: (state?: string | null, review?: string | null) => list<Case>('/v1/cases' + query({ state, review })),
    createCase: (body: Body) => post<Case>('/v1/cases', body),
    case: (id: string) => get<Case>(p`/v1/cases/${id}`),
    patchCase: (id: string, body: Body) => patch<Case>(p`/v1/cases/${id}`, body),
    deleteCase: (id: string) => del(p`/v1/cases/${id}`),
    reviewCase: (id: string, decision: string) => post<Case>(p`/v1/cases/${id}/review`, { decision }),
    addCaseItem: (id: string, body: Body) => post<CaseItem>(p`/v1/cases/${id}/items`, body),
    patchCaseItem: (id: string, item: string, body: Body) => patch<CaseItem>(p`/v1/cases/${id}/items/${item}`, body),
    deleteCaseItem: (id: string, item: string) => del(p`/v1/cases/${id}/items/${item}`),
    orderCaseItems: (id: string, ids: string[]) => put<Done>(p`/v1/cases/${id}/items/order`, { ids }),
    caseMessages: (id: string) => list<CaseMessage>(p`/v1/cases/${id}/messages`),
    caseChat: (id: string, message: string, onEvent: OnEvent, signal?: AbortSignal | null) =>
      backend.stream(p`/v1/cases/${id}/chat`, { message }, onEvent, signal),
    startCaseExport: (id: string) => post<CaseExport>(p`/v1/cases/${id}/exports`, {}),
    caseExport: (id: string, exportId: string) => get<CaseExport>(p`/v1/cases/${id}/exports/${exportId}`),
    caseExportUrl: (id: string, exportId: string) => p`/v1/cases/${id}/exports/${exportId}/download`,
    /** The finished file, fetched with the session's bearer header (never a token in the address). */
    caseExportFile: (id: string, exportId: string) => backend.blob(p`/v1/cases/${id}/exports/${exportId}/download`),
  };
}
