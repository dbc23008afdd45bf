// What the map's browser tests share: the tile server's address answered by
// the simulator's tiles, and the user's stored preferences as the recorder
// keeps them.
import type { Page, Route } from '@playwright/test';
import type { Sim } from './sim';

export const TILE_SERVER = 'https://tile.openstreetmap.org/';

/** Answers a tile request with the simulator's tile at the same z/x/y. */
export async function serveTile(route: Route, simURL: string): Promise<void> {
  const path = new URL(route.request().url()).pathname;
  try {
    await route.fulfill({ response: await route.fetch({ url: `${simURL}/__sim/tiles${path}` }) });
  } catch (error) {
    // A page reloaded while its tile was on the way no longer waits for it; any other failure is the test's.
    if (!/disposed|closed|Route is already handled/i.test(String(error))) throw error;
  }
}

/** Tiles are answered from the simulator as for every page; here the headers of every tile request are kept. */
export async function routeTiles(page: Page, sim: Sim): Promise<Record<string, string>[]> {
  const sent: Record<string, string>[] = [];
  await page.route(`${TILE_SERVER}**`, async (route) => {
    sent.push(await route.request().allHeaders());
    await serveTile(route, sim.baseURL);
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
