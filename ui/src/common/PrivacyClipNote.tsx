// Privacy masks black out pictures the console draws, not the footage itself:
// a clip of a masked camera says so.
import { usePrivacyCovers } from './live/covers/PrivacyCoverLayer';

export function PrivacyClipNote({ cameraId }: { cameraId: string | null | undefined }) {
  const entry = usePrivacyCovers()?.get(cameraId ?? '');
  if (!cameraId || !entry) return null;
  return (
    <p class="muted">
      {entry.on_camera
        ? 'This camera blacks out its privacy masks itself, so they are covered in footage recorded since it took them. Footage from before then shows the whole picture: privacy masks cover pictures, not video.'
        : 'Privacy masks cover pictures, not video: this clip shows the whole picture.'}
    </p>
  );
}
