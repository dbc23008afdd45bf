// What the health and log views read from the recorder.
import type { RecorderBackend } from '../backend';
import { answer, count, flag, id, list, listOr, needed, nullable, num, or, record, str, text } from './decode';
import { formQuery, iso } from './request';
import { recorderHealth } from './system';

/** One sample of the computer's and the recorder process's load; rates in bytes per second. */
export interface HostSample {
  t: string;
  cpu_pct: number | null;
  proc_cpu_pct: number | null;
  mem_used_bytes: number | null;
  proc_rss_bytes: number | null;
  rx_bps: number | null;
  tx_bps: number | null;
}

export interface VolumeHistory {
  volume_id: string;
  points: { t: string; write_bps: number | null }[];
}

/** Load history over a range; `step_s` is the recorder's chosen sample spacing, null when it gave none. */
export interface HealthHistory {
  step_s: number | null;
  host: HostSample[];
  volumes: VolumeHistory[];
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
  volumes: VolumeForecast[];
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
  points: { t: string; online: boolean; bitrate_bps: number | null }[];
  gaps: CameraGap[];
}

export interface CameraHealthReports {
  cameras: CameraHealthReport[];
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
  lines: LogLine[];
  next: number;
  oldest?: number;
}

export interface HealthChecks {
  checks: HealthCheck[];
}

export interface LogQuery {
  after?: number | null;
  level?: string | null;
  q?: string | null;
  limit?: number | null;
}

// A sample's reading the recorder could not take is null, as is one of another type.
const reading = or(nullable(num), null);
const time = needed(text, 't');

const hostSample = record<HostSample>({
  t: time,
  cpu_pct: reading,
  proc_cpu_pct: reading,
  mem_used_bytes: reading,
  proc_rss_bytes: reading,
  rx_bps: reading,
  tx_bps: reading,
});

const healthHistory = record<HealthHistory>({
  step_s: reading,
  host: listOr(hostSample),
  volumes: listOr(
    record<VolumeHistory>({
      volume_id: needed(text, 'volume_id'),
      points: listOr(record<VolumeHistory['points'][number]>({ t: time, write_bps: reading })),
    }),
  ),
});

const cameraHealthReports = record<CameraHealthReports>({
  cameras: listOr(
    record<CameraHealthReport>({
      camera_id: needed(text, 'camera_id'),
      name: str,
      online: flag,
      online_since: text,
      last_error: text,
      uptime_pct: reading,
      bitrate_bps: count,
      frames_in_error: count,
      packets_lost: reading,
      points: listOr(record<CameraHealthReport['points'][number]>({ t: time, online: flag, bitrate_bps: reading })),
      gaps: listOr(record<CameraGap>({ start: needed(text, 'start'), end: or(nullable(text), null), seconds: count, reason: text })),
    }),
  ),
});

export const volumeForecast = record<VolumeForecast>({
  volume_id: needed(text, 'volume_id'),
  path: str,
  capacity_bytes: count,
  free_bytes: count,
  write_bytes_per_day: reading,
  oldest_recording_at: text,
  days_recorded: reading,
  days_of_footage_estimate: reading,
  days_until_full: reading,
  health: record<NonNullable<VolumeForecast['health']>>({ status: or(text, 'unknown'), detail: text, source: text }),
});

const storageForecast = record<StorageForecast>({ volumes: listOr(volumeForecast) });

const healthCheck = record<HealthCheck>({ id, title: str, status: str, detail: text, fix: text });

// A checks answer without its list says nothing about the recorder: it is an error to show, not a wait.
const healthChecks = record<HealthChecks>({ checks: needed(list(healthCheck), 'checks') });

const logPage = record<LogPage>({
  lines: listOr(record<LogLine>({ seq: needed(num, 'seq'), t: text, level: text, text: str })),
  next: needed(num, 'next'),
  oldest: num,
});

export function healthApi(backend: RecorderBackend) {
  const get = async <T>(path: string, decode: (x: unknown) => T) => decode(await backend.raw('GET', path));
  return {
    now: () => get('/v1/health', answer(recorderHealth, 'the recorder’s health')),
    history: (fromMs: number, toMs: number, step?: string | number | null) =>
      get('/v1/health/history' + formQuery({ from: iso(fromMs), to: iso(toMs), step }), answer(healthHistory, 'a load history')),
    cameras: (fromMs: number, toMs: number) =>
      get('/v1/health/cameras' + formQuery({ from: iso(fromMs), to: iso(toMs) }), answer(cameraHealthReports, 'camera health')),
    forecast: () => get('/v1/storage/forecast', answer(storageForecast, 'a storage forecast')),
    checks: () => get('/v1/diagnostics/checks', answer(healthChecks, 'the checks')),
    logs: ({ after, level, q, limit }: LogQuery = {}) =>
      get('/v1/recorder/logs' + formQuery({ after, level, q, limit }), answer(logPage, 'log lines')),
    diagnosticsBundle: () => backend.blob('/v1/recorder/diagnostics-bundle'),
  };
}

export type HealthApi = ReturnType<typeof healthApi>;
