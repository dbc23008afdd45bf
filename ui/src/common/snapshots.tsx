// A camera's still that refreshes itself, and the thumbnail that shows it.
import { CameraOff } from 'lucide-preact';
import { useConsole } from '../core/state';
import { useSnapshotFrom, type SnapshotOptions } from '../kit';
import { classes } from '../kit/classes';
import './common.css';

/** An object address of the camera's still, or null; see `useSnapshotFrom`. */
export function useSnapshot(cameraId: string | null | undefined, options: SnapshotOptions = {}): string | null {
  return useSnapshotFrom(useConsole().api.snapshot, cameraId, options);
}

export interface CameraThumbProps {
  cameraId: string | null | undefined;
  size?: string;
  everyMs?: number;
  enabled?: boolean;
}

export function CameraThumb({ cameraId, size, everyMs = 30_000, enabled = true }: CameraThumbProps) {
  const url = useSnapshot(cameraId, { everyMs, enabled });
  return (
    <span class={classes('thumb', size)}>
      {url ? <img src={url} alt="" /> : <CameraOff size={size ? 16 : 12} aria-hidden="true" />}
    </span>
  );
}
