// What a camera's pin shows on the street map and on a plan: its status dot
// in a round marker, with the camera's name below (shown on hover, focus or
// drag).
import { StatusDot } from '../kit';
import type { CameraView } from '../core/state';

const STATUS_LABELS = { online: 'Online', degraded: 'Reconnecting', offline: 'Offline' } as const;

/** "<name>, <status label>": what a pin says to assistive technology. */
export const pinLabel = (camera: CameraView) => `${camera.name}, ${STATUS_LABELS[camera.status] ?? 'Offline'}`;

export function PinFace({ camera }: { camera: CameraView }) {
  return (
    <>
      <span class="map-pin-dot" aria-hidden="true">
        <StatusDot status={camera.status} />
      </span>
      <span class="map-pin-name" aria-hidden="true">
        {camera.name}
      </span>
    </>
  );
}
