// Remote access through the maker's service, the wall screens, and the
// audit log's forwarding.
import { answer, bool, count, filled, flag, id, listOr, nullable, num, or, record, str, text } from './decode';
import { p, type Body, type Requests } from './request';

export interface RemoteAccessStatus {
  /** "off", "pairing", "connecting", "connected" or "update_required"; another word is shown as it is. */
  state: string;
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

export const remoteAccessStatus = record<RemoteAccessStatus>({
  state: str,
  last_error: str,
  pairing: record<NonNullable<RemoteAccessStatus['pairing']>>({ code: str, claimUrl: str, expiresAt: str }),
  account: record<NonNullable<RemoteAccessStatus['account']>>({ name: str, email: str }),
  paired_at: text,
  max_sessions: num,
  notifications: bool,
  min_version: text,
  site_id: text,
});

const remoteSession = record<RemoteSession>({ id, name: str, email: str, role: str, path: str, peer_addr: str, started_at: str });

const wallScreen = record<WallScreen>({ id, name: str, camera_ids: listOr(text), last_seen_at: or(nullable(text), null) });

const forwardingStatus = record<ForwardingStatus>({ last_error: text, last_sent_at: text, last_entry_at: text, sent: num });

const PROTOCOLS = new Set<unknown>(['udp', 'tcp', 'tls']);

const auditForwarding = record<AuditForwarding>({
  available: flag,
  syslog: filled(
    record<AuditForwarding['syslog']>({
      enabled: flag,
      host: str,
      port: count,
      protocol: (x) => (PROTOCOLS.has(x) ? (x as SyslogProtocol) : 'udp'),
      status: forwardingStatus,
    }),
  ),
  cloud: filled(record<AuditForwarding['cloud']>({ enabled: flag, linked: flag, status: forwardingStatus })),
});

const syslogTest = record<SyslogTest>({ ok: bool, error: text });

const status = answer(remoteAccessStatus, 'the remote access status');
const screen = answer(wallScreen, 'a wall screen');
const forwarding = answer(auditForwarding, 'the audit forwarding');

export function remoteApi({ get, post, put, patch, del, list }: Requests) {
  return {
    remoteAccess: () => get('/v1/remote-access', status),
    setRemoteAccess: (enabled: boolean) => post('/v1/remote-access', { enabled }, status),
    setRemoteNotifications: (enabled: boolean) => post('/v1/remote-access', { notifications: enabled }, status),
    newPairingCode: () => post('/v1/remote-access/pairing-code', undefined, status),
    remoteSessions: () => list('/v1/remote-access/sessions', remoteSession, 'remote viewers'),
    closeRemoteSession: (sessionId: string) => del(p`/v1/remote-access/sessions/${sessionId}`),
    screens: () => list('/v1/screens', wallScreen, 'wall screens'),
    approveScreen: (body: Body) => post('/v1/screens/requests/approve', body, screen),
    updateScreen: (screenId: string, body: Body) => patch(p`/v1/screens/${screenId}`, body, screen),
    removeScreen: (screenId: string) => del(p`/v1/screens/${screenId}`),
    auditForwarding: () => get('/v1/audit/forwarding', forwarding),
    setAuditForwarding: (body: Body) => put('/v1/audit/forwarding', body, forwarding),
    // No answer, or one of another shape, says nothing about the test: the screen words that itself.
    testAuditSyslog: (syslog: SyslogSettings) => post('/v1/audit/forwarding/test', { syslog }, (x) => syslogTest(x) ?? null),
  };
}
