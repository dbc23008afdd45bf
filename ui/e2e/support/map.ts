// What the map's browser tests share: the tile server's address answered by
// the simulator's tiles, and the user's stored preferences as the recorder
// keeps them.
import type { Page } from '@playwright/test';
import type { Sim } from './sim';

export const TILE_SERVER = 'https://tile.openstreetmap.org/';

/** Tiles are answered from the simulator; the headers of every tile request are kept. */
export async function routeTiles(page: Page, sim: Sim): Promise<Record<string, string>[]> {
  const sent: Record<string, string>[] = [];
  await page.route(`${TILE_SERVER}**`, async (route) => {
    sent.push(await route.request().allHeaders());
    const path = new URL(route.request().url()).pathname;
    const answer = await page.request.get(`${sim.baseURL}/__sim/tiles${path}`);
    await route.fulfill({ status: answer.status(), body: await answer.body(), headers: answer.headers() });
  });
  return sent;
}

/** The administrator's preferences as the recorder keeps them. */
export async function storedPrefs(page: Page, sim: Sim, token: string): Promise<Record<string, unknown>> {
  const answer = await page.request.get(`${sim.baseURL}/v1/me/prefs`, { headers: { authorization: `Bearer ${token}` } });
  return (await answer.json()) as Record<string, unknown>;
}

/** Writes preferences straight to the recorder, as an earlier visit would have. */
export async function storePrefs(page: Page, sim: Sim, token: string, prefs: Record<string, unknown>): Promise<void> {
  const answer = await page.request.put(`${sim.baseURL}/v1/me/prefs`, { data: prefs, headers: { authorization: `Bearer ${token}` } });
  if (!answer.ok()) throw new Error(`storing preferences: ${answer.status()}`);
}
