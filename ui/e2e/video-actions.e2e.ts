// What a person can do with a camera's video besides watching it: add a
// marked clip of recorded footage or a live moment to an investigation, and
// talk through a camera straight from its tile.
import type { Page } from '@playwright/test';
import { expect, test } from './support/test';
import { footage } from './fixtures/playback-harness';
import { startWithLayout } from './live-helpers';
import { goTo, openPlaybackOf, pause } from './playback-helpers';
import { withFakeMicrophone, type TalkRecord } from './talk-helpers';

test.use(withFakeMicrophone());

const ITEMS = '/v1/cases/case-auto/items';

interface SentItem {
  kind: string;
  camera_id: string;
  from: string;
  to?: string;
}

/** Chooses the investigation waiting for review and adds to it. */
async function addToCase(page: Page) {
  const dialog = page.getByRole('dialog', { name: 'Add to investigation' });
  await dialog.getByRole('radio', { name: /^Person at the gate after dark/ }).check();
  await dialog.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(page.getByText('Added to Person at the gate after dark')).toBeVisible();
}

const tile = (page: Page, name: string) => page.locator('.live-tile').filter({ hasText: name });

test('a 12-minute marked clip can’t be exported but goes into an investigation whole', async ({ page, sim, signIn, request }) => {
  const { base } = await footage(request);
  await signIn(page);
  await openPlaybackOf(page, ['cam-front']);
  const from = base + 60_000;
  const to = from + 12 * 60_000;
  await goTo(page, from);
  await pause(page);
  await page.keyboard.press('i');
  await goTo(page, to);
  await pause(page);
  await page.keyboard.press('o');
  await page.getByRole('button', { name: 'Export clip' }).click();
  await expect(page.getByText('A clip can be at most 10m long. Move the start or end mark.')).toBeVisible();

  const add = page.getByRole('button', { name: 'Add to investigation' });
  await expect(add).toHaveAttribute('title', 'Add the marked clip to an investigation');
  await add.click();
  await expect(page.getByRole('dialog', { name: 'Add to investigation' })).toContainText('Clip from Front door · ');
  await addToCase(page);

  const [item] = (await sim.requests(ITEMS)).map((r) => r.json as SentItem);
  expect(item).toMatchObject({ kind: 'clip', camera_id: 'cam-front' });
  // The marks are where the paused playhead stood, within a second of the times gone to.
  expect(Math.abs(Date.parse(item.from) - from)).toBeLessThan(1_500);
  expect(Math.abs(Date.parse(item.to!) - to)).toBeLessThan(1_500);
});

test('a live tile adds the moment 2 s before the click; a camera that isn’t recording can’t', async ({ page, sim, signIn }) => {
  await signIn(page);
  await startWithLayout(page, ['cam-front', 'cam-yard']);
  await page.goto('/#/live');
  await expect(tile(page, 'backyard').getByRole('button', { name: 'Not recording, so there is nothing to add to an investigation' })).toBeDisabled();

  const before = Date.now();
  await tile(page, 'Front door').getByRole('button', { name: 'Add this moment to an investigation' }).click();
  const after = Date.now();
  await expect(page.getByRole('dialog', { name: 'Add to investigation' })).toContainText('Snapshot from Front door · ');
  await addToCase(page);

  const [item] = (await sim.requests(ITEMS)).map((r) => r.json as SentItem);
  expect(item).toMatchObject({ kind: 'snapshot', camera_id: 'cam-front' });
  expect(Date.parse(item.from)).toBeGreaterThanOrEqual(before - 2_000 - 1_000);
  expect(Date.parse(item.from)).toBeLessThanOrEqual(after - 2_000 + 1_000);
});

test('"Talk through this camera" opens the camera and starts talking there', async ({ page, sim, signIn }) => {
  await signIn(page);
  await startWithLayout(page, ['cam-front', 'cam-garage']);
  await page.goto('/#/live');
  // Only a camera with a speaker offers it.
  await expect(tile(page, 'Front door').getByRole('button', { name: 'Talk through this camera' })).toBeVisible();
  await expect(tile(page, 'Garage').getByRole('button', { name: 'Open in playback' })).toBeVisible();
  await expect(tile(page, 'Garage').getByRole('button', { name: 'Talk through this camera' })).toHaveCount(0);

  await tile(page, 'Front door').getByRole('button', { name: 'Talk through this camera' }).click();
  await expect(page.getByRole('button', { name: 'All cameras' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Stop talking' })).toBeVisible();
  const sessions = () => sim.control<TalkRecord[]>('GET', '/__sim/talk');
  await expect.poll(async () => (await sessions())[0]?.frames ?? 0).toBeGreaterThan(0);
  expect((await sessions()).map((s) => s.camera)).toEqual(['cam-front']);
});
