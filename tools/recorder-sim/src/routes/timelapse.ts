// Time-lapses: POST /v1/cameras/{id}/timelapses asks for one over a period
// of 10 minutes to 24 hours, compressed to `target_seconds` (30, 60 or 120).
// It is a clip of kind "timelapse" among the saved clips, so GET, cancel,
// keep, download and links work as for any clip. The "timelapse" machine
// moves each one being made a step on (waiting → reading key frames →
// writing → ready); `{id}` only that one, `{fail: reason}` fails it instead,
// `{skipped, codec}` set what the ready one reports. A ready time-lapse's
// download is a real MP4 made by ffmpeg, with the frames it reports.
// A recorder without time-lapses, or other failures, come from scripted rules.
import type { SimClip } from '../fixtures/clips.js';
import { TIMELAPSE_FPS, timelapseVideo } from '../media/timelapse-video.js';
import type { Json } from '../http.js';
import { failure, ok, type Router } from '../router.js';
import type { SimState } from '../state.js';
import { visibleCamera } from './cameras.js';
import { newClip } from './clips.js';

const MINUTE = 60_000;
const SHORTEST_MS = 10 * MINUTE;
const LONGEST_MS = 24 * 60 * MINUTE;
const TARGETS = [30, 60, 120];
/** The simulated cameras send a key frame every two seconds: a short period gives fewer frames than asked. */
const KEY_FRAME_EVERY_S = 2;

const STEPS = [
  { state: 'requested', stage: 'Waiting its turn', progress: 0 },
  { state: 'preparing', stage: 'Reading key frames', progress: 0.35 },
  { state: 'preparing', stage: 'Writing the video', progress: 0.8 },
] as const;

interface Job {
  step: number;
  targetSeconds: number;
}

const jobsByState = new WeakMap<SimState, Map<string, Job>>();
function jobsOf(state: SimState): Map<string, Job> {
  let jobs = jobsByState.get(state);
  if (!jobs) jobsByState.set(state, (jobs = new Map()));
  return jobs;
}

const beingMade = (c: SimClip) => c.state === 'requested' || c.state === 'preparing';

function finish(clip: SimClip, job: Job, body: Json): void {
  const periodS = (Date.parse(clip.range_ended_at) - Date.parse(clip.range_started_at)) / 1000;
  const frames = Math.max(1, Math.min(job.targetSeconds * TIMELAPSE_FPS, Math.floor(periodS / KEY_FRAME_EVERY_S)));
  clip.timelapse = {
    frames,
    fps: TIMELAPSE_FPS,
    source: 'low',
    step_seconds: periodS / frames,
    skipped_segments: typeof body.skipped === 'number' ? body.skipped : 0,
    codec: typeof body.codec === 'string' ? body.codec : 'h264',
  };
  Object.assign(clip, { state: 'ready', stage: null, progress: null });
  clip.size_bytes = timelapseVideo(frames).length;
}

export default function timelapse(r: Router): void {
  r.post('/v1/cameras/:camera/timelapses', (ctx) => {
    const camera = visibleCamera(ctx);
    if (!camera) return failure(404, `camera not found: ${ctx.params.camera}`);
    const { body, state } = ctx;
    const start = typeof body?.range_started_at === 'string' ? Date.parse(body.range_started_at) : NaN;
    const end = typeof body?.range_ended_at === 'string' ? Date.parse(body.range_ended_at) : NaN;
    const target = body?.target_seconds;
    if (!Number.isFinite(start) || !Number.isFinite(end)) return failure(400, 'range_started_at and range_ended_at must be times');
    if (end - start < SHORTEST_MS || end - start > LONGEST_MS) return failure(400, 'the range must be 10 minutes to 24 hours long');
    if (end > Date.now() + MINUTE) return failure(400, 'the range ends in the future');
    if (typeof target !== 'number' || !TARGETS.includes(target)) return failure(400, 'target_seconds must be 30, 60 or 120');
    const clip = newClip(state, camera.id, start, end, `Time-lapse of ${camera.display_name ?? camera.name}`);
    Object.assign(clip, { kind: 'timelapse', ...STEPS[0] });
    jobsOf(state).set(clip.id, { step: 0, targetSeconds: target });
    return ok(clip);
  }, 'clip.create');

  r.machine('timelapse', (state, body) => {
    const jobs = jobsOf(state);
    const moved: Record<string, string> = {};
    for (const clip of state.clips.clips) {
      const job = jobs.get(clip.id);
      if (!job || !beingMade(clip) || (typeof body.id === 'string' && body.id !== clip.id)) continue;
      if (typeof body.fail === 'string') Object.assign(clip, { state: 'failed', stage: null, progress: null, failure_reason: body.fail });
      else if (++job.step < STEPS.length) Object.assign(clip, STEPS[job.step]);
      else finish(clip, job, body);
      moved[clip.id] = clip.state;
    }
    return moved;
  });
}
