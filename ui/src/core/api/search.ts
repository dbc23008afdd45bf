// Footage search: recorded stretches that match a question.
import { answer, count, flag, isObject, listOr, needed, num, record, str, text } from './decode';
import { query, type Requests } from './request';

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

const footageMatch = record<FootageMatch>({
  segment_id: needed(text, 'segment_id'),
  camera_id: str,
  from: str,
  to: str,
  open_at: text,
  in_progress: flag,
  objects: listOr(record<FootageMatch['objects'][number]>({ kind: str, label: str, count })),
  events: listOr(record<FootageMatch['events'][number]>({ label: str, count })),
  moments: listOr(record<FootageMatch['moments'][number]>({ at: str, what: str })),
  watched: flag,
  motion_percent: num,
  description: text,
  description_state: text,
});

// An empty cursor is no next page.
const cursor = (x: unknown) => (typeof x === 'string' && x !== '' ? x : undefined);

const footageResults = answer(
  (a): FootageResults => (isObject(a) ? record<FootageResults>({ items: listOr(footageMatch), next_cursor: cursor })(a)! : { items: [] }),
  'footage search results',
);

export function searchApi({ get }: Requests) {
  return {
    footageSearch: async (params: FootageSearchParams): Promise<FootageResults> => {
      const { kind, ...rest } = params;
      let q = query(rest);
      for (const k of kind ?? []) q += `${q ? '&' : '?'}kind=${encodeURIComponent(String(k))}`;
      return get('/v1/footage/search' + q, footageResults);
    },
  };
}
