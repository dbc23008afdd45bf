// The video of a time-lapse: a real MP4 of exactly the frames the clip
// reports, made by ffmpeg from its test pattern at a small size.
import { spawnChildSync } from './children.js';

export const TIMELAPSE_FPS = 30;

// The same number of frames always makes the same video: made once per run.
const videos = new Map<number, Buffer>();

export function timelapseVideo(frames: number): Buffer {
  let made = videos.get(frames);
  if (made) return made;
  const run = spawnChildSync(
    'ffmpeg',
    ['-v', 'error', '-nostdin', '-f', 'lavfi', '-i', `testsrc2=size=160x90:rate=${TIMELAPSE_FPS}`, '-frames:v', String(frames),
      '-c:v', 'libx264', '-preset', 'ultrafast', '-pix_fmt', 'yuv420p', '-an',
      '-movflags', 'frag_keyframe+empty_moov', '-f', 'mp4', 'pipe:1'],
    { maxBuffer: 256 * 1024 * 1024 },
  );
  if (run.status !== 0) throw new Error(`ffmpeg could not make the time-lapse: ${run.stderr.toString()}`);
  made = run.stdout;
  videos.set(frames, made);
  return made;
}
