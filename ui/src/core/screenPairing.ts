// The pairing screen's times, texts and the name a screen gives itself.

export const POLL_MS = 3_000;
/** Polling goes on this long after a pairing's end, for an approval on the last second. */
export const POLL_GRACE_MS = 60_000;
export const DEFAULT_PAIRING_MS = 600_000;
export const MAX_PAIRING_MS = 1_200_000;
export const UNPAIRED_WAIT_MS = 2_000;

/** When a pairing ends: at the recorder's expiry when it is usable, else 10 minutes from now. */
export function pairingEnd(expiresAt: string | undefined, now: number): number {
  const at = expiresAt ? Date.parse(expiresAt) : NaN;
  const ahead = at - now;
  return ahead > 0 && ahead <= MAX_PAIRING_MS ? at : now + DEFAULT_PAIRING_MS;
}

/** The wait before the next try after `failures` failures in a row: 2 s doubling up to 60 s. */
export const retryDelay = (failures: number) => Math.min(60_000, 2_000 * 2 ** failures);

const TV = /android tv|bravia|smart-tv|smarttv|tizen|web0s|webos|crkey|appletv/i;
// Fire TV models are "AFT" and a capital letter; in any case it would match words like "aftermath".
const FIRE_TV = /AFT[A-Z]/;
const BROWSERS: [RegExp, string][] = [
  [/Edg\//, 'Edge'],
  [/Firefox\//, 'Firefox'],
  [/Chrome\//, 'Chrome'],
  [/Safari\//, 'Safari'],
];

function kind(agent: string, touchPoints: number): string {
  if (TV.test(agent) || FIRE_TV.test(agent)) return 'TV';
  if (/ipad|tablet/i.test(agent) || (/Macintosh/.test(agent) && touchPoints > 1) || (/Android/.test(agent) && !/Mobile/.test(agent)))
    return 'Tablet';
  if (/Mobile|iPhone/.test(agent)) return 'Phone';
  return 'Screen';
}

/** "TV (Chrome)", "Tablet (Safari)", "Screen". */
export function screenDeviceName(agent: string, touchPoints = 0): string {
  const browser = BROWSERS.find(([pattern]) => pattern.test(agent))?.[1];
  const name = kind(agent, touchPoints);
  return browser ? `${name} (${browser})` : name;
}

/** Six digits read as "123 456"; any other code as the recorder gave it. */
export const shownCode = (code: string) => (/^\d{6}$/.test(code) ? `${code.slice(0, 3)} ${code.slice(3)}` : code);

/** What the Code field keeps of typed or pasted text: at most 6 digits, "123 456" once past 3. */
export function typedCode(text: string): string {
  const digits = text.replace(/\D/g, '').slice(0, 6);
  return digits.length > 3 ? `${digits.slice(0, 3)} ${digits.slice(3)}` : digits;
}

/** "M:SS" of the whole seconds left. */
export function minutesSeconds(ms: number): string {
  const seconds = Math.max(0, Math.round(ms / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

export const signedText = (recorderId: string, deviceId: string, nonce: string) =>
  `torvena-device-login/1|${recorderId}|${deviceId}|${nonce}`;
