// What the health and log views read from the recorder.
import type { RecorderBackend } from '../backend';
import { formQuery, iso } from './request';
import type { RecorderHealth } from './system';

/** One sample of the computer's and the recorder process's load; rates in bytes per second. */
export interface HostSample {
  t: string;
  cpu_pct?: number | null;
  proc_cpu_pct?: number | null;
  mem_used_bytes?: number | null;
  proc_rss_bytes?: number | null;
  rx_bps?: number | null;
  tx_bps?: number | null;
}

export interface VolumeHistory {
  volume_id: string;
  points: { t: string; write_bps?: number | null }[];
}

/** Load history over a range; `step_s` is the recorder's chosen sample spacing. */
export interface HealthHistory {
  step_s?: number | null;
  host?: HostSample[];
  volumes?: VolumeHistory[];
}

export type DiskHealthStatus = 'good' | 'warning' | 'failing' | 'unknown';

export interface VolumeForecast {
  volume_id: string;
  path: string;
  capacity_bytes: number;
  free_bytes: number;
  write_bytes_per_day: number | null;
  oldest_recording_at?: string;
  days_recorded: number | null;
  days_of_footage_estimate: number | null;
  days_until_full: number | null;
  health?: { status: DiskHealthStatus | string; detail?: string; source?: string };
}

export interface StorageForecast {
  volumes?: VolumeForecast[];
}

export interface CameraGap {
  start: string;
  end: string | null;
  seconds: number;
  reason?: string;
}

export interface CameraHealthReport {
  camera_id: string;
  name: string;
  online: boolean;
  online_since?: string;
  last_error?: string;
  uptime_pct: number | null;
  bitrate_bps: number;
  frames_in_error: number;
  packets_lost: number | null;
  points?: { t: string; online: boolean; bitrate_bps?: number | null }[];
  gaps?: CameraGap[];
}

export interface HealthCheck {
  id: string;
  title: string;
  status: 'ok' | 'warning' | 'failed' | 'skipped' | string;
  detail?: string;
  fix?: string;
}

/** A line of the recorder's log; `seq` grows with every line written. */
export interface LogLine {
  seq: number;
  t?: string;
  level?: string;
  text: string;
}

/** A page of log lines; ask after `next` next time; `oldest` is the lowest line still kept. */
export interface LogPage {
  lines?: LogLine[];
  next: number;
  oldest?: number;
}

export interface LogQuery {
  after?: number | null;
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
      get<{ cameras?: CameraHealthReport[] }>('/v1/health/cameras' + formQuery({ from: iso(fromMs), to: iso(toMs) })),
    forecast: () => get<StorageForecast>('/v1/storage/forecast'),
    checks: () => get<{ checks: HealthCheck[] }>('/v1/diagnostics/checks'),
    logs: ({ after, level, q, limit }: LogQuery = {}) =>
      get<LogPage>('/v1/recorder/logs' + formQuery({ after, level, q, limit })),
    diagnosticsBundle: () => backend.blob('/v1/recorder/diagnostics-bundle'),
  };
}

export type HealthApi = ReturnType<typeof healthApi>;
