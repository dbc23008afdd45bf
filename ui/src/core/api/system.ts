// The recorder itself: its health now, identity, network, set-up status,
// audit log, recovery bundle and configuration file.
import { p, type Body, type Done, type Requests } from './request';

export interface RecorderHealth {
  overall: 'healthy' | 'degraded' | 'unhealthy';
  /** Since the recorder started, in nanoseconds. */
  uptime: number;
  cpu_pct: number;
  mem_pct: number;
  bandwidth: { rx_bps: number; tx_bps: number };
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

export function systemApi({ backend, get, post, list }: Requests) {
  return {
    health: () => get<RecorderHealth>('/v1/health'),
    systemInfo: () => get<SystemInfo>('/v1/system/info'),
    setupStatus: () => get<SetupStatus>('/v1/system/setup-status'),
    networkInfo: () => get<NetworkInfo>('/v1/recorder/network-info'),
    identity: () => get<RecorderIdentity>('/v1/recorder/identity'),
    audit: (count: number) => list<AuditEntry>(`/v1/audit?page=0&items_per_page=${count}`),
    recoveryBundle: () => post<Done>('/v1/recorder/recovery-bundle', { purpose: 'recovery', include_audit: true }),
    configBackup: () => backend.blob('/v1/recorder/config-backup'),
    configRestore: (body: Body, dryRun: boolean) =>
      post<Done>('/v1/recorder/config-restore' + (dryRun ? '?dry_run=true' : ''), body),
  };
}
