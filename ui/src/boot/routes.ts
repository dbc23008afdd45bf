// Which application the page runs, decided from the address's hash.

const KIOSK_HASH = /^#\/?kiosk(?:[/?]|$)/;
const SHARED_CLIP_HASH = /^#\/?shared\/([A-Za-z0-9_-]{43})$/;

export type StartChoice = { app: 'kiosk' } | { app: 'shared'; token: string } | { app: 'console' };

export function isKioskHash(hash: string): boolean {
  return KIOSK_HASH.test(hash);
}

export function startChoice(hash: string): StartChoice {
  if (isKioskHash(hash)) return { app: 'kiosk' };
  const shared = SHARED_CLIP_HASH.exec(hash);
  if (shared) return { app: 'shared', token: shared[1] };
  return { app: 'console' };
}
