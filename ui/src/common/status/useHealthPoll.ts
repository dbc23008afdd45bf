// The recorder's health, asked every 10 s while a status display is shown.
import type { RecorderHealth } from '../../core/api';
import { useLoader } from '../../core/loaders';
import { useConsoleAccess } from '../../core/state';
import type { HealthPoll } from './summaries';

export const HEALTH_MS = 10_000;

export function useHealthPoll(): HealthPoll & { data: RecorderHealth | undefined } {
  const { api } = useConsoleAccess();
  const health = useLoader(() => api.health(), [api], HEALTH_MS);
  return { data: health.data ?? undefined, failed: health.error != null };
}
