// The texts of a camera's stream choices.
import type { CameraStream } from '../core/storage/types';

export function streamOptionText(stream: CameraStream): string {
  const parts = [stream.name || stream.token];
  if ((stream.width ?? 0) > 0 && (stream.height ?? 0) > 0) parts.push(`${stream.width}×${stream.height}`);
  if (stream.video_codec) parts.push(stream.video_codec);
  return parts.join(' · ') + (stream.available ? '' : ' (no address)');
}
