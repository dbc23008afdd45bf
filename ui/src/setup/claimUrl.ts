// Where a pairing code is used: the recorder's own claim address when it is
// https, else the maker's claim page with the code.
import { checkedAddress } from '../core/address';
import type { PairingCode } from '../core/api';
import { CLAIM_PAGE_URL } from '../core/settings';

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);

export function claimUrl(answer: PairingCode): string {
  const given = checkedAddress(text(answer.claim_url) ?? text(answer.claimUrl), null);
  if (given?.startsWith('https:')) return given;
  return `${CLAIM_PAGE_URL}?code=${encodeURIComponent(String(answer.code ?? ''))}`;
}

/** The host shown on the button that opens a claim address. */
export function claimHost(url: string): string {
  try {
    return new URL(url).host;
  } catch {
    return url;
  }
}
