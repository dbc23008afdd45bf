// The recorder's own address, as links in notifications use it: a scheme,
// a host and maybe a port, nothing else.
export const EXAMPLE_ADDRESS = 'https://recorder.example.net:9997';

/** The text as it is stored: trimmed, without trailing "/". */
export function normalizeAddress(text: string): string {
  return text.trim().replace(/\/+$/, '');
}

/** Null when the typed address may be saved, else why not. */
export function addressError(text: string): string | null {
  const trimmed = text.trim();
  const value = normalizeAddress(text);
  if (value === '') return null;
  let url: URL;
  try {
    url = new URL(value);
  } catch {
    return `Enter an address that starts with http:// or https://, such as ${EXAMPLE_ADDRESS}.`;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return 'The address must start with http:// or https://.';
  if (!url.hostname) return 'The address needs a host name or an IP address.';
  if (url.username || url.password) return 'Leave the user name and password out of the address.';
  // The parser drops an empty "?" or "#", so the raw text is checked for them too.
  if ((url.pathname !== '/' && url.pathname !== '') || url.search || url.hash || /[?#]$/.test(trimmed) || /[?#]$/.test(value)) {
    return 'Enter only the address and port, with nothing after them.';
  }
  return null;
}
