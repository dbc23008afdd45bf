// Saved clips and their public links. A clip being made turns ready when
// the test advances the "clips" machine.
import { shareState, type SimClip, type SimShare } from '../fixtures/clips.js';
import { rfc3339 } from '../http.js';
import { failure, ok, type Router, type SignedInContext } from '../router.js';
import { newId, type SimState } from '../state.js';
import { items } from './lists.js';
import { shareToken } from './shared_media.js';
import { timelapseVideo } from '../media/timelapse-video.js';

const DAY = 86_400_000;
const EXPIRY: Record<string, number | null> = { '1d': DAY, '7d': 7 * DAY, '30d': 30 * DAY, never: null };

function wireShare(state: SimState, share: SimShare) {
  const clip = state.clips.clips.find((c) => c.id === share.clip_id && c.state !== 'deleted');
  const { clip_id: _, ...rest } = share;
  return {
    ...rest,
    state: shareState(share),
    clip: clip
      ? {
          id: clip.id,
          label: clip.label,
          state: clip.state,
          kind: clip.kind,
          camera_id: clip.camera_id,
          range_started_at: clip.range_started_at,
          range_ended_at: clip.range_ended_at,
        }
      : null,
  };
}

const shareCount = (state: SimState, clip: SimClip) =>
  state.clips.shares.filter((s) => s.clip_id === clip.id && shareState(s) === 'active').length;

export function newClip(state: SimState, cameraId: string, start: number, end: number, label: string): SimClip {
  const clip: SimClip = {
    id: newId(state, 'clip'),
    label,
    camera_id: cameraId,
    kind: 'clip',
    state: 'preparing',
    stage: 'Cutting',
    progress: 0,
    kept: false,
    kept_by_name: null,
    size_bytes: null,
    range_started_at: rfc3339(start),
    range_ended_at: rfc3339(end),
    expires_at: rfc3339(Date.now() + 7 * DAY),
    share_count: 0,
    failure_reason: null,
    timelapse: null,
  };
  state.clips.clips.push(clip);
  return clip;
}

export default function clips(r: Router): void {
  const clipOf = ({ state, params }: SignedInContext) => state.clips.clips.find((c) => c.id === params.id && c.state !== 'deleted');
  const withCount = (state: SimState, c: SimClip) => ({ ...c, share_count: shareCount(state, c) });

  r.get('/v1/clips', ({ state, req }) => {
    const live = state.clips.clips.filter((c) => c.state !== 'deleted').map((c) => withCount(state, c));
    const kept = live.filter((c) => c.kept);
    const kept_filter = req.query.get('kept');
    const shown = kept_filter == null ? live : live.filter((c) => String(c.kept) === kept_filter);
    return ok({
      items: shown,
      total_bytes: live.reduce((sum, c) => sum + (c.size_bytes ?? 0), 0),
      kept_bytes: kept.reduce((sum, c) => sum + (c.size_bytes ?? 0), 0),
      kept_count: kept.length,
    });
  }, 'clip.list');

  // A new clip is made in the background: the "clips" machine finishes it.
  r.post('/v1/clips', ({ state, body }) => {
    const cameraId = typeof body?.camera_id === 'string' ? body.camera_id : '';
    const start = typeof body?.range_started_at === 'string' ? Date.parse(body.range_started_at) : NaN;
    const end = typeof body?.range_ended_at === 'string' ? Date.parse(body.range_ended_at) : NaN;
    if (!state.cameras.some((c) => c.id === cameraId)) return failure(404, `no such camera: ${cameraId}`);
    if (!(end > start)) return failure(400, 'range_ended_at must be after range_started_at');
    const clip = newClip(state, cameraId, start, end, typeof body?.label === 'string' ? body.label : '');
    return ok(withCount(state, clip));
  }, 'clip.create');

  // An event's clip covers the moments around it; it is made like any other.
  r.post('/v1/events/:id/clip', ({ state, params }) => {
    const event = state.events.find((e) => e.id === params.id);
    if (!event) return failure(404, `no such event: ${params.id}`);
    const at = Date.parse(event.occurred_at);
    const clip = newClip(state, event.camera_id, at - 10_000, at + 20_000, '');
    return ok({ clip: withCount(state, clip) });
  }, 'clip.create');

  r.get('/v1/clips/:id', (ctx) => {
    const clip = clipOf(ctx);
    return clip ? ok(withCount(ctx.state, clip)) : failure(404, 'clip not found');
  }, 'clip.list');

  r.get('/v1/clips/:id/download', (ctx) => {
    const clip = clipOf(ctx);
    if (!clip || clip.state !== 'ready') return failure(404, 'clip not found');
    const video = clip.kind === 'timelapse' && clip.timelapse ? timelapseVideo(clip.timelapse.frames) : Buffer.from('simulated clip');
    return { body: video, headers: { 'content-type': 'video/mp4', 'content-disposition': `attachment; filename="${clip.id}.mp4"` } };
  }, 'clip.download');

  r.patch('/v1/clips/:id', (ctx) => {
    const clip = clipOf(ctx);
    if (!clip) return failure(404, 'clip not found');
    if (typeof ctx.body?.label === 'string') clip.label = ctx.body.label;
    if (typeof ctx.body?.kept === 'boolean') {
      clip.kept = ctx.body.kept;
      clip.kept_by_name = clip.kept ? ctx.user.display_name : null;
    }
    return ok(withCount(ctx.state, clip));
  }, 'clip.create');

  r.delete('/v1/clips/:id', (ctx) => {
    const clip = clipOf(ctx);
    if (!clip) return failure(404, 'clip not found');
    clip.state = 'deleted';
    for (const s of ctx.state.clips.shares) if (s.clip_id === clip.id && shareState(s) === 'active') s.state = 'revoked';
    return ok({});
  }, 'clip.delete');

  r.post('/v1/clips/:id/cancel', (ctx) => {
    const clip = clipOf(ctx);
    if (!clip) return failure(404, 'clip not found');
    if (clip.state !== 'requested' && clip.state !== 'preparing') return failure(409, 'the clip is not being made');
    clip.state = 'deleted';
    return ok({});
  }, 'clip.create');

  r.post('/v1/clips/:id/shares', (ctx) => {
    const clip = clipOf(ctx);
    if (!clip || clip.state !== 'ready') return failure(404, 'clip not found');
    const expiresIn = typeof ctx.body?.expires_in === 'string' ? ctx.body.expires_in : '7d';
    if (!Object.hasOwn(EXPIRY, expiresIn)) return failure(400, 'expires_in must be 1d, 7d, 30d or never');
    const span = EXPIRY[expiresIn];
    const now = Date.now();
    const share: SimShare = {
      id: newId(ctx.state, 'share'),
      clip_id: clip.id,
      state: 'active',
      expires_at: span === null ? null : rfc3339(now + span),
      created_at: rfc3339(now),
      created_by_name: ctx.user.display_name,
      open_count: 0,
      last_opened_at: null,
      revoked_by_name: null,
      note: typeof ctx.body?.note === 'string' ? ctx.body.note : null,
    };
    ctx.state.clips.shares.push(share);
    const token = shareToken(share.id);
    // The address set in Settings, General, else the one this request came to, which others may not reach.
    const set = (ctx.state.settings.external_url ?? '').replace(/\/+$/, '');
    const address = set || `https://${ctx.req.headers.host ?? '127.0.0.1'}`;
    const source = set ? 'setting' : 'fallback';
    return ok({ url: `${address}/#/shared/${token}`, address, address_source: source, share: { id: share.id, expires_at: share.expires_at } });
  }, 'clip.share');

  r.get('/v1/clip-shares', ({ state, req }) => {
    const which = req.query.get('state') ?? 'all';
    const shown = state.clips.shares.filter((s) => which === 'all' || shareState(s) === which);
    return ok(items(shown.map((s) => wireShare(state, s))));
  }, 'clip.share');

  r.delete('/v1/clip-shares/:share', ({ state, params, user }) => {
    const share = state.clips.shares.find((s) => s.id === params.share);
    if (!share) return failure(404, 'no such link');
    share.state = 'revoked';
    share.revoked_by_name = user.display_name;
    return ok(wireShare(state, share));
  }, 'clip.share');

  // Every clip being made is ready afterwards.
  r.machine('clips', (state) => {
    const made = state.clips.clips.filter((c) => c.state === 'requested' || c.state === 'preparing');
    for (const c of made) Object.assign(c, { state: 'ready', stage: null, progress: null, size_bytes: 31_000_000 });
    return { ready: made.map((c) => c.id) };
  });
}
