// Addresses the recorder hands the console become links only when they are web addresses.

/** The address when it is http(s), else undefined. */
export function webLink(address: string | undefined | null, schemes: readonly string[] = ['http:', 'https:']): string | undefined {
  if (!address) return undefined;
  try {
    return schemes.includes(new URL(address).protocol) ? address : undefined;
  } catch {
    return undefined;
  }
}
