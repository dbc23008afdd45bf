// The one road from an address that came from outside (a recorder's answer,
// the assistant, a stored preference) to a link, a picture's or a video's
// source, a download or a new window. The address is read the way the browser
// will read it, so control characters, tabs or case can't hide a scheme, and
// only web addresses pass, besides the object addresses this page made itself.

const made = new Set<string>();

/** An object address for something this page holds; it passes the check until it is released. */
export function objectAddress(object: Blob | MediaSource): string {
  const address = URL.createObjectURL(object);
  made.add(address);
  return address;
}

export function releaseObjectAddress(address: string | null | undefined): void {
  if (!address) return;
  made.delete(address);
  URL.revokeObjectURL(address);
}

// The parser drops controls and spaces at either end, and tabs and line breaks anywhere.
const READABLE = /[^\u0000-\u0020]/;

/**
 * The address to use, read against `page` as the browser would (`null`: only
 * a whole address is taken); undefined unless it is http or https without
 * a user name or password, or an object address this page made and still
 * holds. Web addresses come back as the parser wrote them, so what is used is
 * what was checked.
 */
export function checkedAddress(address: unknown, page: string | null = location.href): string | undefined {
  if (typeof address !== 'string') return undefined;
  if (made.has(address)) return address;
  // An empty address would be the page itself: that is no address from outside.
  if (!READABLE.test(address)) return undefined;
  let url: URL;
  try {
    url = page === null ? new URL(address) : new URL(address, page);
  } catch {
    return undefined;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return undefined;
  // A link's address shows on hover and in the history: no password may ride in it.
  return url.username || url.password ? undefined : url.href;
}

// A picture carried in its address: raster formats only (an SVG can carry script), base64 only.
const RASTER_PICTURE = /^data:image\/(?:jpeg|png|webp|gif);base64,[A-Za-z0-9+/]*={0,2}$/;

/** An `<img>` source: a checked address, or a raster picture carried in the address itself. */
export function checkedPicture(address: unknown, page: string | null = location.href): string | undefined {
  if (typeof address === 'string' && RASTER_PICTURE.test(address)) return address;
  return checkedAddress(address, page);
}
