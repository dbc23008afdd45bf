// What the health and log views read from the recorder.
import type { RecorderBackend } from './backend';
import { formQuery, iso, type Wire } from './wire';

export interface LogQuery {
  after?: string | number | null;
  level?: string | null;
  q?: string | null;
  limit?: number | null;
}

export function healthApi(backend: RecorderBackend) {
  const get = (path: string): Promise<Wire> => backend.raw('GET', path);
  return {
    now: () => get('/v1/health'),
    history: (fromMs: number, toMs: number, step?: string | number | null) =>
      get('/v1/health/history' + formQuery({ from: iso(fromMs), to: iso(toMs), step })),
    cameras: (fromMs: number, toMs: number) => get('/v1/health/cameras' + formQuery({ from: iso(fromMs), to: iso(toMs) })),
    forecast: () => get('/v1/storage/forecast'),
    checks: () => get('/v1/diagnostics/checks'),
    logs: ({ after, level, q, limit }: LogQuery = {}) => get('/v1/recorder/logs' + formQuery({ after, level, q, limit })),
    diagnosticsBundle: () => backend.blob('/v1/recorder/diagnostics-bundle'),
  };
}

export type HealthApi = ReturnType<typeof healthApi>;
