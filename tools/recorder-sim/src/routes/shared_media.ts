// The public page of a shared clip asks here with nothing but the link's
// token: no session. The clip plays from the simulator's recorded footage.
// Failures (429, 500, odd bodies) come from scripted answers; whether a
// cookie, authorisation or referrer arrived shows in the request log.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { shareState, type SimShare } from '../fixtures/clips.js';
import { FOOTAGE_DIR } from '../media/footage.js';
import { rfc3339 } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import type { SimState } from '../state.js';

/** The link token of a share: 43 URL-safe characters, the same for the same share. */
export const shareToken = (shareId: string): string => createHash('sha256').update(`share:${shareId}`).digest('base64url');

function openShare(state: SimState, token: string): SimShare | undefined {
  return state.clips.shares.find(
    (s) =>
      shareToken(s.id) === token &&
      shareState(s) === 'active' &&
      state.clips.clips.some((c) => c.id === s.clip_id && c.state === 'ready'),
  );
}

export default function sharedMedia(r: Router): void {
  r.anonymous('GET', '/v1/media/shared/:token', ({ state, params }) => {
    const share = openShare(state, params.token);
    if (!share) return failure(404, 'no such link');
    const clip = state.clips.clips.find((c) => c.id === share.clip_id)!;
    const camera = state.cameras.find((c) => c.id === clip.camera_id);
    share.open_count++;
    share.last_opened_at = rfc3339(Date.now());
    return ok({
      video_url: `/v1/media/shared/${params.token}/video.mp4`,
      range_started_at: clip.range_started_at,
      range_ended_at: clip.range_ended_at,
      label: clip.label,
      camera_name: camera ? (camera.display_name ?? camera.name) : undefined,
      kind: clip.kind,
      size_bytes: clip.size_bytes ?? undefined,
      expires_at: share.expires_at ?? undefined,
      site_name: state.settings.site_name || undefined,
    });
  });

  r.anonymous('GET', '/v1/media/shared/:token/video.mp4', ({ state, params, req }) => {
    if (!openShare(state, params.token)) return failure(404, 'no such link');
    const file = join(FOOTAGE_DIR, 'sub.mp4');
    if (!existsSync(file)) return failure(500, 'the footage has not been made');
    const headers: Record<string, string> = { 'content-type': 'video/mp4', 'cache-control': 'no-store' };
    if (req.query.get('download') === '1') headers['content-disposition'] = 'attachment; filename="clip.mp4"';
    return { body: readFileSync(file), headers };
  });
}
