// The recorder's health, asked every 10 s while a status display is shown.
import { useConsole } from '../core/state';
import type { Wire } from '../core/wire';
import { useLoader } from '../kit';
import type { HealthPoll } from './summaries';

export const HEALTH_MS = 10_000;

export function useHealthPoll(): HealthPoll & { data: Wire | undefined } {
  const { api } = useConsole();
  const health = useLoader(() => api.health(), [api], HEALTH_MS);
  return { data: health.data ?? undefined, failed: health.error != null };
}
