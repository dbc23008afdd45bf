// The syslog form's checks and the protocol's default ports.
import type { SyslogProtocol } from '../core/api';

export const SYSLOG_PROTOCOLS: { value: SyslogProtocol; label: string; port: number; explanation: string }[] = [
  { value: 'udp', label: 'UDP', port: 514, explanation: 'UDP is the most widely supported, but a message lost on the network is not sent again.' },
  { value: 'tcp', label: 'TCP', port: 514, explanation: 'Delivered in order, and sent again after an outage. Not encrypted.' },
  { value: 'tls', label: 'TLS (encrypted)', port: 6514, explanation: 'Encrypted. The server needs a certificate this recorder trusts.' },
];

const defaultPort = (protocol: SyslogProtocol) => SYSLOG_PROTOCOLS.find((p) => p.value === protocol)?.port ?? 514;

/** The port after choosing another protocol: a default port follows the protocol, a port of one's own stays. */
export function portAfterSwitch(port: string, next: SyslogProtocol): string {
  return SYSLOG_PROTOCOLS.some((p) => String(p.port) === port.trim()) ? String(defaultPort(next)) : port;
}

export function serverError(text: string): string | null {
  const trimmed = text.trim();
  if (!trimmed) return 'Enter the server’s name or address.';
  if (/\s|\//.test(trimmed) || trimmed.includes('://')) return 'Enter a name or an address only, without tcp:// or a path.';
  return null;
}

export function portError(text: string): string | null {
  const value = Number(text);
  return /^\d+$/.test(text) && value >= 1 && value <= 65535 ? null : 'Enter a port between 1 and 65535.';
}
