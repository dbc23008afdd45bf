// Where a pairing code is used: the recorder's own claim address when it is
// https, else the maker's claim page with the code.
import { CLOUD_CLAIM_URL } from '../core/settings';
import { isObject } from '../core/wire';

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);

export function claimUrl(answer: unknown): string {
  const fields = isObject(answer) ? answer : {};
  const given = text(fields.claim_url) ?? text(fields.claimUrl) ?? '';
  if (given.startsWith('https://')) return given;
  return `${CLOUD_CLAIM_URL}?code=${encodeURIComponent(String(fields.code ?? ''))}`;
}

/** The host shown on the button that opens a claim address. */
export function claimHost(url: string): string {
  try {
    return new URL(url).host;
  } catch {
    return url;
  }
}
