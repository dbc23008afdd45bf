// Version texts as the release notes compare them: "1.36.0-beta" and
// "v01.36.0" are both v1.36.0.

export type Version = [number, number, number];

export function parseVersion(text: unknown): Version | null {
  if (typeof text !== 'string') return null;
  const match = /^v?(\d+)\.(\d+)\.(\d+)/.exec(text.trim());
  if (!match) return null;
  const parts = match.slice(1, 4).map(Number) as Version;
  return parts.every(Number.isSafeInteger) ? parts : null;
}

/** "v" and the three numbers without leading zeros, or null. */
export function normalizeVersion(text: unknown): string | null {
  const parts = parseVersion(text);
  return parts ? `v${parts.join('.')}` : null;
}

/** Negative when a is before b, 0 when equal, positive when after. */
export function compareVersions(a: string, b: string): number {
  const x = parseVersion(a);
  const y = parseVersion(b);
  if (!x || !y) return 0;
  for (let i = 0; i < 3; i++) if (x[i] !== y[i]) return x[i] - y[i];
  return 0;
}
