// A camera's still that refreshes itself, fetched through the console's API.
import { useSnapshotFrom, type SnapshotOptions } from './loaders';
import { useConsoleAccess } from './state';

/** An object address of the camera's still, or null; see `useSnapshotFrom`. */
export function useSnapshot(cameraId: string | null | undefined, options: SnapshotOptions = {}): string | null {
  return useSnapshotFrom(useConsoleAccess().api.snapshot, cameraId, options);
}
