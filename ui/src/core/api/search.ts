// Footage search: recorded stretches that match a question.
import { fill, isObject, items, query, type Requests } from './request';

export interface FootageMatch {
  segment_id: string;
  camera_id: string;
  from: string;
  to: string;
  open_at?: string;
  in_progress: boolean;
  objects: { kind: string; label: string; count: number }[];
  events: { label: string; count: number }[];
  moments: { at: string; what: string }[];
  watched: boolean;
  motion_percent?: number;
  description?: string;
  description_state?: string;
}

export interface FootageSearchParams {
  kind?: string[];
  [key: string]: unknown;
}

export interface FootageResults {
  items: FootageMatch[];
  next_cursor?: string;
}

export function searchApi({ get }: Requests) {
  return {
    footageSearch: async (params: FootageSearchParams): Promise<FootageResults> => {
      const { kind, ...rest } = params;
      let q = query(rest);
      for (const k of kind ?? []) q += `${q ? '&' : '?'}kind=${encodeURIComponent(String(k))}`;
      const answer = await get('/v1/footage/search' + q);
      const out: FootageResults = {
        items: items(answer).map((item) => fill<FootageMatch>(item, { objects: [], events: [], moments: [] })),
      };
      if (isObject(answer) && answer.next_cursor) out.next_cursor = answer.next_cursor as string;
      return out;
    },
  };
}
