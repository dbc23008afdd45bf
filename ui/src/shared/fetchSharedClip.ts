// Asking the recorder about a shared clip. The token is the whole permission:
// the request carries no cookie, authorisation or referrer and is never cached.
import { checkedAddress } from '../core/address';

export interface SharedClip {
  video_url: string;
  range_started_at: string;
  range_ended_at: string;
  label?: string;
  camera_name?: string;
  kind?: string;
  size_bytes?: number;
  expires_at?: string;
  site_name?: string;
}

export type SharedClipAnswer =
  | { state: 'ready'; clip: SharedClip }
  | { state: 'gone' }
  | { state: 'busy' }
  | { state: 'failed'; message: string };

export const SHARE_TOKEN = /^[A-Za-z0-9_-]{43}$/;

export const UNREACHABLE = 'The recorder could not be reached. Check your connection and try again.';
export const CANNOT_SHOW = 'The recorder cannot show this clip right now. Try again in a minute.';
export const NOT_A_RECORDER = 'This address did not answer like a Torvena recorder.';

const text = (value: unknown): value is string => typeof value === 'string' && value !== '';

// The page plays and links the video's address, so it is kept only as the checked address.
function asSharedClip(body: unknown, page: string): SharedClip | null {
  if (!body || typeof body !== 'object') return null;
  const clip = body as Record<string, unknown>;
  if (!text(clip.video_url) || !text(clip.range_started_at) || !text(clip.range_ended_at)) return null;
  const video = checkedAddress(clip.video_url, page);
  if (!video) return null;
  const optional = (key: string) => (typeof clip[key] === 'string' ? (clip[key] as string) : undefined);
  return {
    video_url: video,
    range_started_at: clip.range_started_at,
    range_ended_at: clip.range_ended_at,
    label: optional('label'),
    camera_name: optional('camera_name'),
    kind: optional('kind'),
    size_bytes: typeof clip.size_bytes === 'number' ? clip.size_bytes : undefined,
    expires_at: optional('expires_at'),
    site_name: optional('site_name'),
  };
}

export async function fetchSharedClip(token: string, fetcher: typeof fetch = fetch, page = location.href): Promise<SharedClipAnswer> {
  if (!SHARE_TOKEN.test(token)) return { state: 'gone' };
  let response: Response;
  try {
    response = await fetcher(`/v1/media/shared/${token}`, {
      credentials: 'omit',
      referrerPolicy: 'no-referrer',
      cache: 'no-store',
    });
  } catch {
    return { state: 'failed', message: UNREACHABLE };
  }
  if (response.status === 404) return { state: 'gone' };
  if (response.status === 429) return { state: 'busy' };
  let body: unknown = null;
  try {
    body = await response.json();
  } catch {
    body = null; // a body that is not JSON counts as none
  }
  if (!response.ok) {
    const error = body && typeof body === 'object' ? (body as { error?: unknown }).error : undefined;
    return { state: 'failed', message: text(error) ? error : CANNOT_SHOW };
  }
  const clip = asSharedClip(body, page);
  return clip ? { state: 'ready', clip } : { state: 'failed', message: NOT_A_RECORDER };
}
