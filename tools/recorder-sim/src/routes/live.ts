// Live video: HLS from segments made once (tools/recorder-sim/media/make-live.sh)
// behind a playlist that slides with the wall clock, the WebRTC signalling
// with its switches, the session teardowns, and the privacy masks.
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { sendMissing, sleep, type Json } from '../http.js';
import { childPids } from '../media/children.js';
import { answerOffer, type RtcAnswer } from '../media/live-webrtc.js';
import { livePlaylist, readVodPlaylist, type VodPlaylist } from '../media/live-playlist.js';
import { failure, ok, type Router } from '../router.js';

const MEDIA_DIR = fileURLToPath(new URL('../../../../build/live-media/', import.meta.url));
/** Longer than the console waits for a first frame, so the answer always comes too late. */
export const LATE_ANSWER_MS = 13_000;

type WebRtcMode = 'missing' | 'garbage' | 'late' | 'real';
const MODES: WebRtcMode[] = ['missing', 'garbage', 'late', 'real'];

interface Mask {
  camera_id: string;
  polygons: [number, number][][];
  on_camera: boolean;
  privacy_revision: number;
}

/** One mask on the front door, so the pictures show covers from the start. */
const seedMasks = (): Mask[] => [
  { camera_id: 'cam-front', polygons: [[[0.05, 0.1], [0.6, 0.1], [0.6, 0.7], [0.05, 0.7]]], on_camera: false, privacy_revision: 1 },
];

let webrtc: WebRtcMode = 'missing';
let masks = seedMasks();
/** Status answered for a stream path's playlist and segments, instead of the video. */
const hlsErrors = new Map<string, number>();
const deleted: string[] = [];
const sessions = new Map<string, RtcAnswer>();
let sessionSeq = 0;
const vods = new Map<string, VodPlaylist>();

function vod(kind: 'main' | 'sub'): VodPlaylist | null {
  const cached = vods.get(kind);
  if (cached) return cached;
  const file = `${MEDIA_DIR}${kind}/index.m3u8`;
  if (!existsSync(file)) return null;
  const read = readVodPlaylist(readFileSync(file, 'utf8'));
  vods.set(kind, read);
  return read;
}

/** The privacy polygons of a camera, as every picture the recorder makes blacks them out. */
export const privacyPolygons = (cameraId: string) => masks.filter((m) => m.camera_id === cameraId).flatMap((m) => m.polygons);

const mediaOf = (path: string) => (path.endsWith('_sub') ? 'sub' : 'main');
const SEGMENT = /^(init\.mp4|seg\d{3}\.m4s)$/;

export default function live(r: Router): void {
  const known = (state: { cameras: { name: string }[] }, path: string) =>
    state.cameras.some((c) => c.name === path || `${c.name}_sub` === path);

  r.anonymous('GET', '/hls/:path/index.m3u8', ({ state, params }) => {
    const error = hlsErrors.get(params.path);
    if (error) return failure(error, 'the stream is not available');
    if (!known(state, params.path)) return failure(404, 'no such stream');
    const playlist = vod(mediaOf(params.path));
    if (!playlist) return failure(503, 'live media not made: run tools/recorder-sim/media/make-live.sh');
    return {
      body: livePlaylist(playlist, Date.now()),
      headers: { 'content-type': 'application/vnd.apple.mpegurl', 'cache-control': 'no-store' },
    };
  });

  r.anonymous('GET', '/hls/:path/:file', ({ state, params }) => {
    const error = hlsErrors.get(params.path);
    if (error) return failure(error, 'the stream is not available');
    if (!known(state, params.path) || !SEGMENT.test(params.file)) return failure(404, 'no such segment');
    const file = `${MEDIA_DIR}${mediaOf(params.path)}/${params.file}`;
    if (!existsSync(file)) return failure(404, 'no such segment');
    return { body: readFileSync(file), headers: { 'content-type': 'video/mp4', 'cache-control': 'no-store' } };
  });

  r.post('/v1/live/webrtc', async ({ req, res, body, state }) => {
    const path = typeof body?.path === 'string' ? body.path : '';
    const sdp = typeof body?.sdp === 'string' ? body.sdp : '';
    if (webrtc === 'missing') return sendMissing(res, req.method, req.path);
    const id = `rtc-${++sessionSeq}`;
    if (webrtc === 'garbage') return ok({ id, sdp: 'this is not a session description' });
    if (webrtc === 'late') {
      await sleep(LATE_ANSWER_MS);
      return ok({ id, sdp: 'v=0\r\n' });
    }
    if (!path || !sdp) return failure(400, 'path and sdp are needed');
    // Sound comes with the stream of a camera that has some.
    const camera = state.cameras.find((c) => c.name === path || `${c.name}_sub` === path);
    try {
      const answer = await answerOffer(sdp, `${MEDIA_DIR}rtc-baseline.mp4`, camera?.has_audio === true);
      sessions.set(id, answer);
      return ok({ id, sdp: answer.sdp, sound_left_out: answer.soundLeftOut });
    } catch (error) {
      return failure(500, `could not answer: ${String(error)}`);
    }
  });

  r.delete('/v1/live/webrtc/:id', ({ params }) => {
    deleted.push(params.id);
    sessions.get(params.id)?.close();
    sessions.delete(params.id);
    return ok({});
  });

  r.get('/v1/privacy-masks', () => ok({ items: masks }));

  // {webrtc?: "missing"|"garbage"|"late"|"real", hls_errors?: {path: status|0}, masks?: [...], cameras?: n}
  r.control('POST', '/__sim/live', ({ state, body }) => {
    const b: Json = body ?? {};
    // More cameras like the first one, for grids larger than the fixtures (benchmarks).
    if (typeof b.cameras === 'number' && state.cameras.length > 0) {
      const model = state.cameras[0];
      for (let i = 1; i <= Math.min(64, b.cameras); i++) {
        const id = `cam-extra-${i}`;
        if (state.cameras.some((c) => c.id === id)) continue;
        state.cameras.push({
          ...model,
          id,
          name: `extra_${i}`,
          display_name: `Extra ${String(i).padStart(2, '0')}`,
          health: { ...model.health },
          received: { bytes: 0, at_ms: Date.now() },
        });
      }
    }
    if (typeof b.webrtc === 'string') {
      if (!MODES.includes(b.webrtc as WebRtcMode)) return failure(400, `webrtc is one of ${MODES.join(', ')}`);
      webrtc = b.webrtc as WebRtcMode;
    }
    if (b.hls_errors && typeof b.hls_errors === 'object') {
      for (const [path, status] of Object.entries(b.hls_errors as Record<string, unknown>)) {
        if (typeof status === 'number' && status >= 400) hlsErrors.set(path, status);
        else hlsErrors.delete(path);
      }
    }
    if (Array.isArray(b.masks)) masks = b.masks as Mask[];
    return ok({ webrtc, hls_errors: Object.fromEntries(hlsErrors), masks });
  });
  // The WebRTC sessions ended by the console, in order, those still open, and the processes feeding them.
  r.control('GET', '/__sim/live', () => ok({ deleted, open: [...sessions.keys()], processes: childPids() }));

  r.onReset(() => {
    webrtc = 'missing';
    masks = seedMasks();
    hlsErrors.clear();
    deleted.length = 0;
    sessionSeq = 0;
    for (const session of sessions.values()) session.close();
    sessions.clear();
  });
}
