// The system check's rows: is the recorder's service running, does it have
// healthy storage, and is there free space on it.
import type { RecorderHealth, StorageVolume } from '../core/api';

export interface CheckRow {
  label: string;
  /** null while not known. */
  ok: boolean | null;
  detail: string;
}

/** A request's state as the check sees it. */
export interface Loaded<T> {
  loading: boolean;
  data: T | undefined;
  error: unknown;
}

/** Below this share of free space the recorder is running out. */
export const LOW_FREE_SHARE = 0.05;

const CHECKING = 'Checking';

/** What the check reads of a volume. */
export type VolumeFields = Partial<Pick<StorageVolume, 'status' | 'mount_path' | 'capacity_bytes' | 'used_bytes'>>;
const num = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export function serviceRow(health: Loaded<RecorderHealth>): CheckRow {
  const label = 'Recorder service';
  if (health.loading) return { label, ok: null, detail: CHECKING };
  if (health.error != null || health.data === undefined) return { label, ok: false, detail: 'Not responding' };
  const overall: unknown = health.data.overall;
  const detail = overall === 'healthy' ? 'Running' : overall === 'degraded' ? 'Running with problems' : 'Unhealthy';
  return { label, ok: overall === 'healthy', detail };
}

export function storageRow(volumes: Loaded<VolumeFields[]>): CheckRow {
  const label = 'Storage volume';
  if (volumes.loading) return { label, ok: null, detail: CHECKING };
  if (volumes.error != null || volumes.data === undefined) return { label, ok: false, detail: 'Could not be checked' };
  const list = volumes.data;
  if (list.length === 0) return { label, ok: false, detail: 'None found' };
  const ok = list.every((v) => v?.status === 'healthy');
  if (list.length > 1) return { label, ok, detail: `${list.length} volumes` };
  const path = String(list[0]?.mount_path ?? '');
  return { label, ok, detail: ok ? path : `${path} is ${String(list[0]?.status ?? '').replace('_', ' ')}` };
}

export function freeSpaceRow(volumes: VolumeFields[], formatBytes: (bytes: number) => string): CheckRow {
  const capacity = volumes.reduce((sum, v) => sum + num(v?.capacity_bytes), 0);
  const free = volumes.reduce((sum, v) => sum + Math.max(0, num(v?.capacity_bytes) - num(v?.used_bytes)), 0);
  return {
    label: 'Free space',
    ok: capacity > 0 && free / capacity > LOW_FREE_SHARE,
    detail: `${formatBytes(free)} of ${formatBytes(capacity)}`,
  };
}

/** Every row; the free space only once a volume is known. */
export function checkRows(health: Loaded<RecorderHealth>, volumes: Loaded<VolumeFields[]>, formatBytes: (bytes: number) => string): CheckRow[] {
  const rows = [serviceRow(health), storageRow(volumes)];
  if (!volumes.loading && volumes.error == null && volumes.data && volumes.data.length > 0)
    rows.push(freeSpaceRow(volumes.data, formatBytes));
  return rows;
}
