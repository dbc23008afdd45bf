// Remote access as a state machine ("remote": {claim} moves pairing to
// connecting, {connect} to connected with an account and a site, {expire}
// runs the code out, {error} sets last_error, {state} sets the state), the
// remote viewers, and audit-log forwarding with its syslog test.
import { rfc3339, type Json } from '../http.js';
import { PAIRING_MS } from '../fixtures/remote.js';
import { failure, ok, type Router } from '../router.js';
import type { SimState } from '../state.js';
import { items } from './lists.js';

const UNREACHABLE = 'the recorder could not reach the cloud service';

function status(state: SimState): Json {
  const remote = state.remote;
  const linked = remote.state === 'connected' || remote.state === 'connecting' || remote.state === 'update_required';
  return {
    state: remote.state,
    last_error: remote.last_error,
    ...(remote.state === 'pairing' && remote.pairing ? { pairing: remote.pairing } : {}),
    ...(linked && remote.account ? { account: remote.account, paired_at: remote.paired_at, max_sessions: 4 } : {}),
    notifications: remote.notifications,
    ...(remote.state === 'update_required' ? { min_version: '1.40.0' } : {}),
    ...(remote.site_id ? { site_id: remote.site_id } : {}),
  };
}

function newCode(state: SimState): void {
  const remote = state.remote;
  remote.codes += 1;
  const code = `TV${String(4000 + remote.codes)}`;
  remote.state = 'pairing';
  remote.last_error = '';
  remote.pairing = { code, claimUrl: `https://app.torvena.com/claim?code=${code}`, expiresAt: rfc3339(Date.now() + PAIRING_MS) };
}

function auditAnswer(state: SimState): Json {
  const audit = state.audit;
  const syslogStatus = audit.syslog.enabled ? { last_error: '', last_sent_at: rfc3339(Date.now() - 60_000), last_entry_at: rfc3339(Date.now() - 60_000), sent: 1200 } : {};
  return {
    available: audit.available,
    syslog: { ...audit.syslog, status: syslogStatus },
    cloud: { enabled: audit.cloud.enabled, linked: state.remote.site_id !== null, status: {} },
  };
}

function syslogFrom(x: unknown): { enabled: boolean; host: string; port: number; protocol: string } | string {
  const s = x as Json | null;
  if (!s || typeof s !== 'object') return 'syslog is required';
  if (typeof s.enabled !== 'boolean' || typeof s.host !== 'string' || typeof s.protocol !== 'string') return 'syslog needs enabled, host and protocol';
  if (!['udp', 'tcp', 'tls'].includes(s.protocol)) return 'protocol must be udp, tcp or tls';
  if (!Number.isInteger(s.port) || (s.port as number) < 1 || (s.port as number) > 65535) return 'port must be 1 to 65535';
  if (s.enabled && !s.host.trim()) return 'host is required';
  return { enabled: s.enabled, host: s.host, port: s.port as number, protocol: s.protocol };
}

export default function remote(r: Router): void {
  r.get('/v1/remote-access', ({ state }) => ok(status(state)), 'remote_access.manage');

  r.post('/v1/remote-access', ({ state, body }) => {
    const remote = state.remote;
    if (!remote.reachable) return failure(502, UNREACHABLE);
    if (typeof body?.notifications === 'boolean') {
      remote.notifications = body.notifications;
    } else if (body?.enabled === true) {
      if (remote.state === 'off') newCode(state);
    } else if (body?.enabled === false) {
      Object.assign(remote, { state: 'off', pairing: null, account: null, paired_at: null, site_id: null, sessions: [], last_error: '' });
    } else {
      return failure(400, 'expected enabled or notifications');
    }
    return ok(status(state));
  }, 'remote_access.manage');

  r.post('/v1/remote-access/pairing-code', ({ state }) => {
    if (!state.remote.reachable) return failure(502, UNREACHABLE);
    if (state.remote.state !== 'pairing') return failure(409, 'remote access is not waiting for a code');
    newCode(state);
    return ok(status(state));
  }, 'remote_access.manage');

  r.get('/v1/remote-access/sessions', ({ state }) => ok(items(state.remote.sessions)), 'remote_access.manage');

  r.delete('/v1/remote-access/sessions/:id', ({ state, params }) => {
    const before = state.remote.sessions.length;
    state.remote.sessions = state.remote.sessions.filter((s) => s.id !== params.id);
    return before === state.remote.sessions.length ? failure(404, 'no such session') : ok({});
  }, 'remote_access.manage');

  r.machine('remote', (state, body) => {
    const remote = state.remote;
    if (body.expire === true && remote.pairing) remote.pairing.expiresAt = rfc3339(Date.now() - 1000);
    if (body.claim === true && remote.state === 'pairing') {
      remote.state = 'connecting';
      remote.pairing = null;
    }
    if (body.connect === true) {
      remote.state = 'connected';
      remote.pairing = null;
      remote.account = { name: 'Pat Owner', email: 'pat@example.net' };
      remote.paired_at = rfc3339(Date.now());
      remote.site_id = 'site-1';
    }
    if (typeof body.error === 'string') remote.last_error = body.error;
    if (typeof body.state === 'string') remote.state = body.state as typeof remote.state;
    return status(state);
  });

  // {reachable?, sessions?}: whether actions reach the service (else 502), the viewers connected now.
  r.control('POST', '/__sim/remote', ({ state, body }) => {
    if (typeof body?.reachable === 'boolean') state.remote.reachable = body.reachable;
    if (Array.isArray(body?.sessions)) state.remote.sessions = body.sessions as Json[];
    return ok(status(state));
  });

  r.get('/v1/audit/forwarding', ({ state }) => ok(auditAnswer(state)), 'system.settings.read');

  r.put('/v1/audit/forwarding', ({ state, body }) => {
    const syslog = syslogFrom(body?.syslog);
    if (typeof syslog === 'string') return failure(400, syslog);
    const cloud = body?.cloud as Json | undefined;
    if (typeof cloud?.enabled !== 'boolean') return failure(400, 'cloud needs enabled');
    if (!state.audit.available && (syslog.enabled || cloud.enabled)) return failure(409, 'the audit log is not on disk');
    if (cloud.enabled && !state.audit.cloud.enabled && state.remote.site_id === null) return failure(409, 'the recorder is not in an account');
    state.audit.syslog = syslog;
    state.audit.cloud = { enabled: cloud.enabled };
    return ok(auditAnswer(state));
  }, 'system.settings.write');

  r.post('/v1/audit/forwarding/test', ({ state, body }) => {
    const syslog = syslogFrom(body?.syslog);
    if (typeof syslog === 'string') return failure(400, syslog);
    return ok(syslog.host === state.audit.failingHost ? { ok: false, error: 'connection refused' } : { ok: true });
  }, 'system.settings.write');

  // {available?}: whether the audit log is on disk.
  r.control('POST', '/__sim/audit', ({ state, body }) => {
    if (typeof body?.available === 'boolean') state.audit.available = body.available;
    return ok(auditAnswer(state));
  });
}
