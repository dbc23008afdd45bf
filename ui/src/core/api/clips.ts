// Clips, clip links and time-lapses.
import { fill, p, query, type Body, type Requests } from './request';

export type ClipState = 'requested' | 'preparing' | 'ready' | 'failed' | 'expired' | 'deleted';

export interface Clip {
  id: string;
  /** "timelapse" for a time-lapse. */
  kind?: string;
  label: string;
  camera_id: string;
  state: ClipState;
  stage?: string;
  progress?: number;
  kept: boolean;
  kept_by_name?: string;
  kept_at?: string;
  size_bytes?: number;
  range_started_at: string;
  range_ended_at: string;
  expires_at?: string;
  share_count?: number;
  failure_reason?: string;
  timelapse?: {
    frames: number;
    fps: number;
    /** "low" when made from the low-quality recording. */
    source?: string;
    step_seconds?: number;
    skipped_segments?: number;
    codec?: string;
  };
  download_url?: string;
}

export interface ClipList {
  items: Clip[];
  /** Absent on recorders that cannot keep clips. */
  total_bytes?: number;
  kept_bytes?: number;
  kept_count?: number;
}

export interface ClipShare {
  id: string;
  state: 'active' | 'revoked' | 'expired';
  /** Null: no end date. */
  expires_at: string | null;
  created_at: string;
  created_by_name?: string;
  open_count: number;
  last_opened_at?: string | null;
  revoked_by_name?: string;
  note?: string;
  /** Null when the recorder no longer has the clip. */
  clip: Pick<Clip, 'id' | 'label' | 'state' | 'kind' | 'camera_id' | 'range_started_at' | 'range_ended_at'> | null;
}

/** The answer of making a link. */
export interface ClipLink {
  url: string;
  address: string;
  /** "fallback" when the recorder knows no address other people can use. */
  address_source?: string;
  share: { id: string; expires_at: string | null };
}

export function clipsApi({ backend, get, post, patch, del, list }: Requests) {
  return {
    createEventClip: (event: string, body: Body = {}) => post<Clip>(p`/v1/events/${event}/clip`, body),
    clip: (id: string) => get<Clip>(p`/v1/clips/${id}`),
    createClip: (body: Body) => post<Clip>('/v1/clips', body),
    clips: async (filter: Record<string, unknown> = {}) =>
      fill<ClipList>(await get('/v1/clips' + query({ ...filter, items_per_page: 500 })), { items: [] }),
    patchClip: (id: string, body: Body) => patch<Clip>(p`/v1/clips/${id}`, body),
    deleteClip: (id: string) => del(p`/v1/clips/${id}`),
    clipFile: (id: string) => backend.blob(p`/v1/clips/${id}/download`),
    createClipShare: (id: string, body: Body) => post<ClipLink>(p`/v1/clips/${id}/shares`, body),
    clipShares: (filter: Record<string, unknown> = {}) => list<ClipShare>('/v1/clip-shares' + query(filter)),
    revokeClipShare: (share: string) => del(p`/v1/clip-shares/${share}`),
    cancelClip: (id: string) => post<Clip>(p`/v1/clips/${id}/cancel`),
    createTimelapse: (camera: string, body: Body) => post<Clip>(p`/v1/cameras/${camera}/timelapses`, body),
  };
}
