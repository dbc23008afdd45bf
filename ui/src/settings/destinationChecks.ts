// The add dialog's checks, one per field; each answers null or what to fix.
import { PUBLIC_NTFY_SERVER } from './destinations';

export function webhookUrlError(text: string): string | null {
  try {
    const url = new URL(text.trim());
    if ((url.protocol === 'http:' || url.protocol === 'https:') && url.hostname) return null;
  } catch {
    // Falls through to the message.
  }
  return 'Enter a full URL that starts with https://.';
}

export const emailError = (text: string): string | null => (validEmail(text.trim()) ? null : 'Enter an email address.');

// One "@" with something before it; after it a "." with something on each side; no spaces.
function validEmail(text: string): boolean {
  if (/\s/.test(text)) return false;
  const parts = text.split('@');
  if (parts.length !== 2 || parts[0] === '') return false;
  const domain = parts[1];
  for (let i = 1; i < domain.length - 1; i++) if (domain[i] === '.') return true;
  return false;
}

export function ntfyServerError(text: string): string | null {
  const trimmed = text.trim();
  let url: URL;
  try {
    url = new URL(trimmed);
  } catch {
    return `Enter the server’s address, such as ${PUBLIC_NTFY_SERVER}.`;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return 'The address must start with https:// or http://.';
  if (!url.hostname) return `Enter the server’s host name, such as ${PUBLIC_NTFY_SERVER}.`;
  if (url.username || url.password) return 'Leave the user name and password out of the address; use an access token.';
  if (url.search || url.hash || /[?#]/.test(trimmed)) return 'Leave out anything after ? or #.';
  return null;
}

export const topicError = (text: string): string | null =>
  /^[A-Za-z0-9_-]{1,64}$/.test(text.trim()) ? null : 'Use 1 to 64 letters, digits, - and _.';

export const tokenError = (text: string): string | null =>
  /^[\x21-\x7e]*$/.test(text) ? null : 'Paste the token as it is, without spaces.';

const TOPIC_ALPHABET = 'abcdefghijkmnpqrstuvwxyz23456789';

/** A topic name that is hard to guess: 10 random characters from 32 unmistakable ones. */
export function madeUpTopic(): string {
  const bytes = new Uint8Array(10);
  crypto.getRandomValues(bytes);
  return 'torvena-' + Array.from(bytes, (b) => TOPIC_ALPHABET[b % 32]).join('');
}

/** "HH:MM" with hours below 24 and minutes below 60. */
export function isClockTime(text: string): boolean {
  const m = /^(\d\d):(\d\d)/.exec(text);
  return !!m && Number(m[1]) < 24 && Number(m[2]) < 60;
}

export const minutesOf = (text: string) => Number(text.slice(0, 2)) * 60 + Number(text.slice(3, 5));
