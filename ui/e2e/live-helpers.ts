// Help for the live video browser tests: the media made once, the layout a
// page starts with, and reading the pictures' state.
import { execFileSync } from 'node:child_process';
import { networkInterfaces } from 'node:os';
import { fileURLToPath } from 'node:url';
import type { Page } from '@playwright/test';
import type { Sim } from './support/sim.js';

const MAKE_LIVE = fileURLToPath(new URL('../../tools/recorder-sim/media/make-live.sh', import.meta.url));

/** Makes the simulator's live segments unless they are there already (a few seconds, once per checkout). */
export function makeLiveMedia(): void {
  execFileSync(MAKE_LIVE, { stdio: 'inherit' });
}

/** Whether this process runs in a network namespace with loopback only: WebRTC may run here. */
export const privateNetwork = Object.values(networkInterfaces())
  .flat()
  .every((a) => a?.internal);

/** The Live layout the console finds at its first load. */
export async function startWithLayout(page: Page, ids: string[]): Promise<void> {
  await page.addInitScript((layout) => {
    if (sessionStorage.getItem('e2e.layout')) return;
    sessionStorage.setItem('e2e.layout', '1');
    localStorage.setItem('torvena.live.layout', layout);
  }, JSON.stringify(ids));
}

export type WebRtcMode = 'missing' | 'garbage' | 'late' | 'real';

export const live = (sim: Sim, change: { webrtc?: WebRtcMode; hls_errors?: Record<string, number>; masks?: unknown[]; cameras?: number }) =>
  sim.control('POST', '/__sim/live', change);

export const liveSessions = async (sim: Sim) => {
  const { deleted, open } = await sim.control<{ deleted: string[]; open: string[] }>('GET', '/__sim/live');
  return { deleted, open };
};

/** Waits until the page's video elements that match `selector` show moving pictures. */
export async function waitPlaying(page: Page, selector = 'video', count = 1): Promise<void> {
  await page.waitForFunction(
    ([s, n]) => [...document.querySelectorAll<HTMLVideoElement>(s)].filter((v) => v.readyState >= 2 && v.currentTime > 0).length >= n,
    [selector, count] as const,
    { timeout: 60_000 },
  );
}

/**
 * Notes each fetch of the HLS library's script as it happens: "after the offer" when the page had
 * already sent a WebRTC offer, "before the offer" otherwise.
 */
export function libraryFetches(page: Page): string[] {
  const seen: string[] = [];
  let offered = false;
  page.on('request', (request) => {
    const path = new URL(request.url()).pathname;
    if (path === '/v1/live/webrtc' && request.method() === 'POST') offered = true;
    if (/\/assets\/hls[.-][^/]*\.js$/.test(path)) seen.push(offered ? 'after the offer' : 'before the offer');
  });
  return seen;
}

/** How the first video element plays: "mse" (a media source object address), "native" (an address of its own) or "webrtc". */
export function transportOf(page: Page, selector = 'video'): Promise<string> {
  return page.$eval(selector, (v: HTMLVideoElement) => (v.srcObject ? 'webrtc' : v.currentSrc.startsWith('blob:') ? 'mse' : v.currentSrc ? 'native' : 'none'));
}
