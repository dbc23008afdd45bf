// The storage screen's figures, usage by camera and retention settings,
// computed from the loaded records; nothing here does I/O.
import { dateTimeLabel } from '../kit';
import { count, num } from '../core/storage/counts';
import type { RecordingPolicy, Settings, StorageBreakdown, StorageVolume } from '../core/storage/types';

export interface UsageCamera {
  id: string;
  path: string;
  name: string;
  policyId: string | null;
}

export interface UsageRow {
  key: string;
  name: string;
  rule: string;
  ruleId: string | null;
  removed: boolean;
  bytes: number;
}

const collator = new Intl.Collator('en-US', { numeric: true, sensitivity: 'base' });

/** One row per camera (its id or its stream path), one per removed camera that still holds footage; largest first. */
export function usageRows(cameras: UsageCamera[], breakdown: StorageBreakdown | undefined, policies: RecordingPolicy[]): UsageRow[] {
  const entries = breakdown?.by_camera ?? [];
  const matched = new Set<number>();
  const rows: UsageRow[] = cameras.map((cam) => {
    let bytes = 0;
    entries.forEach((e, i) => {
      if (e.camera_id === cam.id || (cam.path !== '' && e.camera_id === cam.path)) {
        bytes += num(e.byte_size);
        matched.add(i);
      }
    });
    const policy = policies.find((p) => p.id === cam.policyId);
    return { key: cam.id, name: cam.name, rule: policy?.name ?? 'No rule', ruleId: cam.policyId, removed: false, bytes };
  });
  entries.forEach((e, i) => {
    if (matched.has(i) || !(num(e.byte_size) > 0)) return;
    rows.push({ key: `removed:${i}`, name: e.camera_id, rule: 'Removed camera', ruleId: null, removed: true, bytes: e.byte_size });
  });
  return rows.sort((a, b) => b.bytes - a.bytes || collator.compare(a.name, b.name));
}

/** A share of the total: one decimal below 10 %, none otherwise; "—" without a total. */
export function shareText(bytes: number, total: number): string {
  if (!(total > 0)) return '—';
  const percent = (bytes / total) * 100;
  return `${percent < 10 ? percent.toFixed(1) : Math.round(percent)}%`;
}

export function usageDescription(rows: UsageRow[], format: (bytes: number) => string): string {
  const total = rows.reduce((sum, r) => sum + r.bytes, 0);
  if (!(total > 0)) return '';
  const n = rows.filter((r) => r.bytes > 0).length;
  return `${format(total)} across ${count(n, 'camera', 'cameras')}`;
}

export function bytesByRule(rows: UsageRow[]): Map<string, number> {
  const out = new Map<string, number>();
  for (const r of rows) if (r.ruleId) out.set(r.ruleId, (out.get(r.ruleId) ?? 0) + r.bytes);
  return out;
}

export function camerasByRule(cameras: UsageCamera[]): Map<string, number> {
  const out = new Map<string, number>();
  for (const c of cameras) if (c.policyId) out.set(c.policyId, (out.get(c.policyId) ?? 0) + 1);
  return out;
}

export interface Figures {
  capacity: number;
  used: number;
  rate: number;
}

export function figuresOf(volumes: StorageVolume[]): Figures {
  return volumes.reduce(
    (f, v) => ({
      capacity: f.capacity + num(v.capacity_bytes),
      used: f.used + num(v.used_bytes),
      rate: f.rate + num(v.write_bytes_per_second),
    }),
    { capacity: 0, used: 0, rate: 0 },
  );
}

/** "~3 days", "Under a day", or "—" without an estimate. */
export function timeUntilFull(days: number | null): string {
  if (days === null || !Number.isFinite(days)) return '—';
  if (days <= 0) return 'Under a day';
  return `~${count(days, 'day', 'days')}`;
}

export function headLine(rules: number, cameras: number, recorded: string | null): string {
  return [count(rules, 'rule', 'rules'), count(cameras, 'camera', 'cameras'), recorded === null ? '' : `${recorded} recorded`]
    .filter(Boolean)
    .join(' · ');
}

export function sweepToast(swept: { segments?: number; events?: number; clips?: number } | undefined): string {
  const s = num(swept?.segments);
  const e = num(swept?.events);
  const c = num(swept?.clips);
  if (s + e + c <= 0) return 'Nothing to remove';
  return `Removed ${[count(s, 'recording', 'recordings'), count(e, 'event', 'events'), count(c, 'clip', 'clips')].join(', ')}`;
}

// Retention settings.

export const setting = (settings: Settings | undefined, key: string, fallback: string): string => {
  const v = settings && Object.hasOwn(settings, key) ? settings[key] : undefined;
  return typeof v === 'string' ? v : v == null ? fallback : String(v);
};

const DIGITS = /^\d{1,6}$/;

export function freeGbError(text: string): string | null {
  const t = text.trim();
  return DIGITS.test(t) && Number(t) >= 1 ? null : 'Enter a whole number of gigabytes, 1 or more.';
}

export function keepHoursError(text: string): string | null {
  return DIGITS.test(text.trim()) ? null : 'Enter a whole number of hours, 0 or more.';
}

/** The number written back without leading zeros. */
export const settingNumber = (text: string): string => String(Number(text.trim()));

export function pressureLastRun(settings: Settings, format: (bytes: number) => string): { tone: 'danger' | 'warn' | 'info'; text: string } | null {
  const at = setting(settings, 'storage_pressure_last_run_at', '');
  if (!at) return null;
  const removed = Number(setting(settings, 'storage_pressure_last_removed_segments', '0')) || 0;
  const freed = Number(setting(settings, 'storage_pressure_last_freed_bytes', '0')) || 0;
  const low = setting(settings, 'storage_pressure_last_still_low', '') === 'true';
  const volume = setting(settings, 'storage_pressure_last_volume', '');
  const time = dateTimeLabel(at);
  if (low && removed === 0)
    return { tone: 'danger', text: `${volume} was nearly full on ${time} and no footage could be removed. Recording may stop until there is room.` };
  const text = `Last removal: ${time}, ${count(removed, 'recording', 'recordings')} (${format(freed)}) from ${volume}${low ? '. The disk was still low afterwards.' : '.'}`;
  return { tone: low ? 'warn' : 'info', text };
}

export function tiersLastRun(settings: Settings, format: (bytes: number) => string): string | null {
  const at = setting(settings, 'retention_tiers_last_run_at', '');
  if (!at) return null;
  const removed = Number(setting(settings, 'retention_tiers_last_removed_segments', '0')) || 0;
  const freed = Number(setting(settings, 'retention_tiers_last_freed_bytes', '0')) || 0;
  return `Last removal: ${dateTimeLabel(at)}, ${count(removed, 'recording', 'recordings')} (${format(freed)}).`;
}

