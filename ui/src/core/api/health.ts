// What the health and log views read from the recorder.
import type { RecorderBackend } from '../backend';
import { formQuery, iso } from './request';
import type { RecorderHealth } from './system';

/** A series of load figures over time; the charts name the series they draw. */
export interface HealthHistory {
  points?: { at: string; [metric: string]: number | string }[];
}

export interface HealthCheck {
  id: string;
  title: string;
  status: 'ok' | 'warning' | 'failed' | 'skipped';
  detail?: string;
  fix?: string;
}

export interface LogLine {
  id?: string;
  at?: string;
  level?: string;
  message?: string;
}

export interface LogQuery {
  after?: string | number | null;
  level?: string | null;
  q?: string | null;
  limit?: number | null;
}

export function healthApi(backend: RecorderBackend) {
  const get = <T>(path: string) => backend.raw('GET', path) as Promise<T>;
  return {
    now: () => get<RecorderHealth>('/v1/health'),
    history: (fromMs: number, toMs: number, step?: string | number | null) =>
      get<HealthHistory>('/v1/health/history' + formQuery({ from: iso(fromMs), to: iso(toMs), step })),
    cameras: (fromMs: number, toMs: number) =>
      get<HealthHistory>('/v1/health/cameras' + formQuery({ from: iso(fromMs), to: iso(toMs) })),
    forecast: () => get<{ days_left?: number | null }>('/v1/storage/forecast'),
    checks: () => get<{ checks: HealthCheck[] }>('/v1/diagnostics/checks'),
    logs: ({ after, level, q, limit }: LogQuery = {}) =>
      get<{ items?: LogLine[]; next?: string }>('/v1/recorder/logs' + formQuery({ after, level, q, limit })),
    diagnosticsBundle: () => backend.blob('/v1/recorder/diagnostics-bundle'),
  };
}

export type HealthApi = ReturnType<typeof healthApi>;
