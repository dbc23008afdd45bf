// Request-side helpers of the settings pages: waiting out a restart, checking
// where an update comes from, and a throwaway password.
import { DOWNLOAD_HOST } from './settings';

export interface RestartApi {
  health(): Promise<unknown>;
  restart(): Promise<unknown>;
}

export interface RestartOptions {
  everyMs?: number;
  timeoutMs?: number;
}

function recorderId(health: unknown): string | null {
  const id = (health as { id?: unknown } | null)?.id;
  return typeof id === 'string' || typeof id === 'number' ? String(id) : null;
}

const sleep = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));

/** Restarts the recorder and answers whether it came back before the time ran out. */
export async function restartAndWait(api: RestartApi, { everyMs = 1500, timeoutMs = 180_000 }: RestartOptions = {}): Promise<boolean> {
  const before = await api.health().then(recorderId, () => null);
  await api.restart();
  const started = Date.now();
  let wentAway = false;
  while (Date.now() - started < timeoutMs) {
    await sleep(everyMs);
    let health: unknown;
    try {
      health = await api.health();
    } catch {
      wentAway = true;
      continue;
    }
    const after = recorderId(health);
    // A new process id proves the restart; without ids, having been away does.
    if (before != null && after != null ? after !== before : wentAway) return true;
  }
  return false;
}

/** 32 characters from 24 random bytes, with nothing a form or a URL would trip on. */
export function randomPassword(): string {
  const bytes = new Uint8Array(24);
  crypto.getRandomValues(bytes);
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/[+/=]/g, 'x');
}

/** Null when the recorder may download an update from `url`, else why not. */
export function checkUpdateSource(url: string, downloadHost: string = DOWNLOAD_HOST): string | null {
  if (!url) return 'The recorder did not say where to download the update from.';
  let address: URL;
  try {
    address = new URL(url);
  } catch {
    return 'The update’s download address is not a web address.';
  }
  const trusted =
    address.protocol === 'https:' &&
    address.hostname.toLowerCase() === downloadHost.toLowerCase() &&
    !hasExplicitPort(url, address) &&
    address.username === '' &&
    address.password === '';
  if (trusted) return null;
  const host = address.host || url;
  return (
    `This update would be downloaded from ${host}, not from ${downloadHost}. ` +
    `Torvena Manager only installs updates from ${downloadHost}. Check the update server setting on the recorder.`
  );
}

// The URL parser drops a default port (":443" for https), so look at the text too.
function hasExplicitPort(url: string, address: URL): boolean {
  if (address.port !== '') return true;
  const authority = /^[a-z][a-z0-9+.-]*:\/\/([^/?#]*)/i.exec(url)?.[1] ?? '';
  const hostPart = authority.slice(authority.lastIndexOf('@') + 1);
  return /:\d*$/.test(hostPart.replace(/^\[[^\]]*\]/, ''));
}
