// The recorder itself: its health now, identity, network, set-up status,
// audit log, recovery bundle and configuration file.
import { answer, bool, count, filled, flag, id, listOr, nullable, num, or, record, str, text } from './decode';
import type { Body, Requests } from './request';

export interface RecorderHealth {
  /** Changes when the recorder restarts; absent on recorders that don't say. */
  id?: string;
  /** "healthy", "degraded" or "unhealthy"; empty when the recorder did not say. */
  overall: string;
  /** Since the recorder started, in nanoseconds; null when the recorder did not say. */
  uptime: number | null;
  /** Readings the recorder did not give are null, shown as "—". */
  cpu_pct: number | null;
  mem_pct: number | null;
  bandwidth: { rx_bps: number | null; tx_bps: number | null };
  cameras_not_recording: number;
}

export interface SystemInfo {
  recorder_id: string;
  version: string;
}

export interface SetupStatus {
  setup_required: boolean;
  /** May be absent. */
  paired?: boolean;
}

export interface NetworkInfo {
  hostname: string;
  interfaces: { name: string; is_up: boolean; is_loopback: boolean; addresses: string[]; hardware_addr: string }[];
}

export interface RecorderIdentity {
  id: string;
  firmware_version: string;
  hostname: string;
  timezone: string;
  public_key_fingerprint: string;
}

export interface AuditEntry {
  id: string;
  occurred_at: string;
  actor_kind: string;
  actor_id: string;
  action: string;
  resource_kind: string;
  resource_id: string;
  outcome: string;
}

const reading = or(nullable(num), null);

export const recorderHealth = record<RecorderHealth>({
  id: (x) => (typeof x === 'string' ? x : typeof x === 'number' && Number.isFinite(x) ? String(x) : undefined),
  overall: str,
  uptime: reading,
  cpu_pct: reading,
  mem_pct: reading,
  bandwidth: filled(record<RecorderHealth['bandwidth']>({ rx_bps: reading, tx_bps: reading })),
  cameras_not_recording: count,
});

const systemInfo = record<SystemInfo>({ recorder_id: str, version: str });

export const setupStatus = record<SetupStatus>({ setup_required: flag, paired: bool });

const networkInfo = record<NetworkInfo>({
  hostname: str,
  interfaces: listOr(
    record<NetworkInfo['interfaces'][number]>({
      name: str,
      is_up: flag,
      is_loopback: flag,
      addresses: listOr(text),
      hardware_addr: str,
    }),
  ),
});

const recorderIdentity = record<RecorderIdentity>({ id: str, firmware_version: str, hostname: str, timezone: str, public_key_fingerprint: str });

const auditEntry = record<AuditEntry>({
  id,
  occurred_at: str,
  actor_kind: str,
  actor_id: str,
  action: str,
  resource_kind: str,
  resource_id: str,
  outcome: str,
});

export function systemApi({ backend, get, post, list }: Requests) {
  return {
    health: () => get('/v1/health', answer(recorderHealth, 'the recorder’s health')),
    systemInfo: () => get('/v1/system/info', answer(systemInfo, 'the recorder’s version')),
    setupStatus: () => get('/v1/system/setup-status', answer(setupStatus, 'the set-up status')),
    networkInfo: () => get('/v1/recorder/network-info', answer(networkInfo, 'the network')),
    identity: () => get('/v1/recorder/identity', answer(recorderIdentity, 'the recorder’s identity')),
    audit: (entries: number) => list(`/v1/audit?page=0&items_per_page=${entries}`, auditEntry, 'the audit log'),
    recoveryBundle: () => post('/v1/recorder/recovery-bundle', { purpose: 'recovery', include_audit: true }),
    configBackup: () => backend.blob('/v1/recorder/config-backup'),
    configRestore: (body: Body, dryRun: boolean) =>
      post('/v1/recorder/config-restore' + (dryRun ? '?dry_run=true' : ''), body),
  };
}
