// Addresses the recorder hands the console become links only when they are web addresses.

/** The address when it is http(s) or relative to this page, else undefined. */
export function webLink(address: string | undefined | null): string | undefined {
  if (!address) return undefined;
  try {
    return ['http:', 'https:'].includes(new URL(address, location.href).protocol) ? address : undefined;
  } catch {
    return undefined;
  }
}
