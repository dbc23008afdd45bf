// Remote access through the maker's service, the wall screens, and the
// audit log's forwarding.
import { p, type Body, type Done, type Requests } from './request';

export interface RemoteAccessStatus {
  state: 'off' | 'pairing' | 'connecting' | 'connected' | 'update_required';
  last_error: string;
  pairing?: { code: string; claimUrl: string; expiresAt: string };
  account?: { name: string; email: string };
  paired_at?: string;
  max_sessions?: number;
  /** Absent on recorders without the switch. */
  notifications?: boolean;
  min_version?: string;
  site_id?: string;
}

export interface RemoteSession {
  id: string;
  name: string;
  email: string;
  role: string;
  path: string;
  peer_addr: string;
  started_at: string;
}

export interface WallScreen {
  id: string;
  name: string;
  camera_ids: string[];
  last_seen_at: string | null;
}

/** How one way of sending the audit log is doing. */
export interface ForwardingStatus {
  last_error?: string;
  last_sent_at?: string;
  last_entry_at?: string;
  /** Entries sent since the recorder started. */
  sent?: number;
}

export type SyslogProtocol = 'udp' | 'tcp' | 'tls';

export interface SyslogSettings {
  enabled: boolean;
  host: string;
  port: number;
  protocol: SyslogProtocol;
}

export interface AuditForwarding {
  /** The recorder's audit log is on disk and can be sent. */
  available: boolean;
  syslog: SyslogSettings & { status?: ForwardingStatus };
  cloud: { enabled: boolean; linked: boolean; status?: ForwardingStatus };
}

export interface SyslogTest {
  ok?: boolean;
  error?: string;
}

export function remoteApi({ get, post, put, patch, del, list }: Requests) {
  return {
    remoteAccess: () => get<RemoteAccessStatus>('/v1/remote-access'),
    setRemoteAccess: (enabled: boolean) => post<RemoteAccessStatus>('/v1/remote-access', { enabled }),
    setRemoteNotifications: (enabled: boolean) => post<RemoteAccessStatus>('/v1/remote-access', { notifications: enabled }),
    newPairingCode: () => post<RemoteAccessStatus>('/v1/remote-access/pairing-code'),
    remoteSessions: () => list<RemoteSession>('/v1/remote-access/sessions'),
    closeRemoteSession: (id: string) => del(p`/v1/remote-access/sessions/${id}`),
    screens: () => list<WallScreen>('/v1/screens'),
    approveScreen: (body: Body) => post<WallScreen>('/v1/screens/requests/approve', body),
    updateScreen: (id: string, body: Body) => patch<WallScreen>(p`/v1/screens/${id}`, body),
    removeScreen: (id: string) => del(p`/v1/screens/${id}`),
    auditForwarding: () => get<AuditForwarding>('/v1/audit/forwarding'),
    setAuditForwarding: (body: Body) => put<AuditForwarding>('/v1/audit/forwarding', body),
    testAuditSyslog: (syslog: SyslogSettings) => post<SyslogTest | null>('/v1/audit/forwarding/test', { syslog }),
  };
}
