// A footage link in an answer: "#playback?camera=<id, name or path>&at=<date-time>".
import type { CameraView } from '../state';

export interface PlaybackTarget {
  camera: CameraView;
  /** Left out when `at` is missing or does not parse. */
  atMs?: number;
}

export const isPlaybackTarget = (target: string): boolean => target.startsWith('#playback?');

/** The camera and time a footage link names, or null when no camera matches. */
export function playbackTarget(target: string, cameras: CameraView[]): PlaybackTarget | null {
  const query = new URLSearchParams(target.slice('#playback?'.length));
  const wanted = query.get('camera');
  if (!wanted) return null;
  const camera =
    cameras.find((c) => c.id === wanted) ?? cameras.find((c) => c.name === wanted) ?? cameras.find((c) => c.path === wanted);
  if (!camera) return null;
  const at = Date.parse(query.get('at') ?? '');
  return Number.isFinite(at) ? { camera, atMs: at } : { camera };
}
