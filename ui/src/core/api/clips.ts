// Clips, clip links and time-lapses.
import { answer, count, filled, flag, id, listOr, needed, nullable, num, or, record, str, text } from './decode';
import { p, query, type Body, type Requests } from './request';

/** "requested", "preparing", "ready", "failed", "expired" or "deleted"; empty when the recorder did not say. */
export type ClipState = string;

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
  /** "active", "revoked" or "expired"; empty when the recorder did not say. */
  state: string;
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

/** The answer of making an event's clip: the clip, and where the recorder offers it when it has its own address. */
export interface EventClip {
  clip: Clip;
  download_url?: string;
}

/** The answer of making a link. */
export interface ClipLink {
  url: string;
  address: string;
  /** "fallback" when the recorder knows no address other people can use. */
  address_source?: string;
  share: { id: string; expires_at: string | null };
}

export const clipRecord = record<Clip>({
  id,
  kind: text,
  label: str,
  camera_id: str,
  state: str,
  stage: text,
  progress: num,
  kept: flag,
  kept_by_name: text,
  kept_at: text,
  size_bytes: num,
  range_started_at: str,
  range_ended_at: str,
  expires_at: text,
  share_count: num,
  failure_reason: text,
  timelapse: record<NonNullable<Clip['timelapse']>>({
    frames: count,
    fps: count,
    source: text,
    step_seconds: num,
    skipped_segments: num,
    codec: text,
  }),
  download_url: text,
});

const clipList = record<ClipList>({ items: listOr(clipRecord), total_bytes: num, kept_bytes: num, kept_count: num });

const clipShare = record<ClipShare>({
  id,
  state: str,
  expires_at: or(nullable(text), null),
  created_at: str,
  created_by_name: text,
  open_count: count,
  last_opened_at: nullable(text),
  revoked_by_name: text,
  note: text,
  clip: or(
    nullable(
      record<NonNullable<ClipShare['clip']>>({
        id,
        label: str,
        state: str,
        kind: text,
        camera_id: str,
        range_started_at: str,
        range_ended_at: str,
      }),
    ),
    null,
  ),
});

const clipLink = record<ClipLink>({
  url: str,
  address: str,
  address_source: text,
  share: filled(record<ClipLink['share']>({ id: str, expires_at: or(nullable(text), null) })),
});

const oneClip = answer(clipRecord, 'a clip');
const eventClip = answer(record<EventClip>({ clip: needed(clipRecord, 'clip'), download_url: text }), "an event's clip");

export function clipsApi({ backend, get, post, patch, del, list }: Requests) {
  return {
    createEventClip: (event: string, body: Body = {}) => post(p`/v1/events/${event}/clip`, body, eventClip),
    clip: (id: string) => get(p`/v1/clips/${id}`, oneClip),
    createClip: (body: Body) => post('/v1/clips', body, oneClip),
    clips: (filter: Record<string, unknown> = {}) =>
      get('/v1/clips' + query({ ...filter, items_per_page: 500 }), answer(filled(clipList), 'clips')),
    patchClip: (id: string, body: Body) => patch(p`/v1/clips/${id}`, body, oneClip),
    deleteClip: (id: string) => del(p`/v1/clips/${id}`),
    clipFile: (id: string) => backend.blob(p`/v1/clips/${id}/download`),
    createClipShare: (id: string, body: Body) => post(p`/v1/clips/${id}/shares`, body, answer(clipLink, 'a clip link')),
    clipShares: (filter: Record<string, unknown> = {}) => list('/v1/clip-shares' + query(filter), clipShare, 'clip links'),
    revokeClipShare: (share: string) => del(p`/v1/clip-shares/${share}`),
    cancelClip: (id: string) => post(p`/v1/clips/${id}/cancel`, undefined, oneClip),
    createTimelapse: (camera: string, body: Body) => post(p`/v1/cameras/${camera}/timelapses`, body, oneClip),
  };
}
