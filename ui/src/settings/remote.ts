// Remote access's texts: the pairing countdown, the connection paths and
// sentences made of the recorder's own error texts.
import { checkedAddress } from '../core/address';
import type { RemoteAccessStatus } from '../core/api';
import { CLOUD_APP_URL } from '../core/settings';

type Badge = { label: string; tone: 'neutral' | 'warn' | 'ok' | 'danger' };

// The recorder's words are looked up in maps: a word such as "constructor" is no entry of ours.
const REMOTE_STATE_BADGES = new Map<string, Badge>([
  ['off', { label: 'Off', tone: 'neutral' }],
  ['pairing', { label: 'Waiting for the code', tone: 'warn' }],
  ['connecting', { label: 'Connecting', tone: 'warn' }],
  ['connected', { label: 'Connected', tone: 'ok' }],
  ['update_required', { label: 'Update needed', tone: 'danger' }],
]);

/** The state's badge; a state this console does not know shows its own word. */
export const stateBadge = (state: string): Badge => REMOTE_STATE_BADGES.get(state) ?? { label: state, tone: 'neutral' };

/** Time left as m:ss, whole seconds rounded, never below 0. */
export function countdownText(msLeft: number): string {
  const seconds = Math.max(0, Math.round(msLeft / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

/** A recorder's error text as a sentence: a capital first letter and a full stop. */
export function asSentence(text: string): string {
  const trimmed = text.trim();
  if (!trimmed) return '';
  const capital = trimmed.charAt(0).toUpperCase() + trimmed.slice(1);
  return /[.!?]$/.test(capital) ? capital : `${capital}.`;
}

/** The pairing while its code is still good, else null. */
export function livePairing(status: RemoteAccessStatus, now: number) {
  const pairing = status.pairing;
  if (!pairing?.code) return null;
  const expires = Date.parse(pairing.expiresAt);
  return Number.isNaN(expires) || expires <= now ? null : { ...pairing, expires };
}

/** The claim address as a link (https only), and the host its text shows. */
export function claimLink(claimUrl: string): { href: string | undefined; host: string } {
  const address = checkedAddress(claimUrl, null);
  const href = address?.startsWith('https:') ? address : undefined;
  try {
    return { href, host: new URL(claimUrl).host };
  } catch {
    return { href, host: new URL(CLOUD_APP_URL).host };
  }
}

export function accountText(account: RemoteAccessStatus['account']): string {
  if (!account) return '—';
  const { name, email } = account;
  if (name && name !== email) return email ? `${name} (${email})` : name;
  return email || '—';
}

const PATHS = new Map<string, { label: string; tip?: string }>([
  ['direct', { label: 'Same network', tip: 'The viewer is on the recorder’s own network.' }],
  ['p2p', { label: 'Direct', tip: 'Video goes straight between the viewer and the recorder across the internet.' }],
  ['relay', { label: 'Relayed', tip: 'A direct connection was not possible, so video passes through Torvena’s relay.' }],
  ['', { label: 'Connecting' }],
]);

export const pathLabel = (path: string) => PATHS.get(path) ?? { label: path };
