// The recorder's own address, as links in notifications use it: a scheme,
// a host and maybe a port, nothing else.
export const EXAMPLE_ADDRESS = 'https://recorder.example.net:9997';

const ENTER = `Enter an address that starts with http:// or https://, such as ${EXAMPLE_ADDRESS}.`;
const SCHEME = 'The address must start with http:// or https://.';
const NO_HOST = 'The address needs a host name or an IP address.';
const USER = 'Leave the user name and password out of the address.';
const AFTER = 'Enter only the address and port, with nothing after them.';

// The text as typed, trimmed and without trailing "/".
const cleaned = (text: string): string => text.trim().replace(/\/+$/, '');

/** Null when the typed address may be saved, else why not. */
export function addressError(text: string): string | null {
  const value = cleaned(text);
  if (value === '') return null;
  let url: URL;
  try {
    url = new URL(value);
  } catch {
    return ENTER;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return SCHEME;
  // The rest is read on the text itself: the parser forgives what would be
  // stored as typed ("/.", "\\", a third "/", an "@" with nothing before it,
  // controls and tabs it drops).
  if (value.slice(0, url.protocol.length).toLowerCase() !== url.protocol || /[\u0000-\u0020\u007f]/.test(value)) return ENTER;
  const rest = value.slice(url.protocol.length);
  if (!rest.startsWith('//')) return ENTER;
  const authority = /^[^/?#\\]*/.exec(rest.slice(2))![0];
  if (authority.includes('@')) return USER;
  if (authority === '') return NO_HOST;
  return rest.length > 2 + authority.length ? AFTER : null;
}

/** The address as it is saved: scheme, host and port as the browser writes them; "" clears it. */
export function normalizeAddress(text: string): string {
  const value = cleaned(text);
  return value !== '' && addressError(value) === null ? new URL(value).origin : value;
}
