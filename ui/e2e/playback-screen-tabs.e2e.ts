// The Playback screen's tabs against the simulator: the first visit after
// the single stored layout, tabs opened from other screens, positions kept
// over a reload, and clip marks that refuse an over-long export.
import type { Page } from '@playwright/test';
import { expect, test } from './support/test';
import { footage } from './fixtures/playback-harness';
import { startWithLayout } from './live-helpers';
import { goTo, pause } from './playback-helpers';

const tabs = (page: Page) => page.getByRole('tablist', { name: 'Playback tabs' }).getByRole('tab');
const stored = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('torvena.playback.tabs') ?? 'null'));

test('the first visit takes the old layout; a reload keeps the tab and its position', async ({ page, signIn, request }) => {
  const { base } = await footage(request);
  await signIn(page);
  await page.addInitScript(() => {
    if (!localStorage.getItem('torvena.playback.tabs')) localStorage.setItem('torvena.playback.layout', '["cam-front","cam-garage"]');
  });
  await page.goto('/#/playback');
  await expect(tabs(page)).toHaveText(['2 cameras']);
  await expect(page.getByRole('button', { name: 'Close 2 cameras' })).toHaveCount(0);

  const at = base + 300_000;
  await goTo(page, at);
  await pause(page);
  await page.reload();
  await expect(tabs(page)).toHaveText(['2 cameras']);
  const list = await stored(page);
  expect(list.tabs).toHaveLength(1);
  expect(list.tabs[0].cameras).toEqual(['cam-front', 'cam-garage']);
  expect(Math.abs(list.tabs[0].atMs - at)).toBeLessThan(15_000);
  expect(await page.evaluate(() => localStorage.getItem('torvena.playback.layout'))).toBe('["cam-front","cam-garage"]');
});

test('each camera opened from Live gets its own tab, and coming back opens none again', async ({ page, signIn }) => {
  await signIn(page);
  await startWithLayout(page, ['cam-yard', 'cam-drive']);
  await page.goto('/#/live');
  await page.getByRole('button', { name: 'Open in playback' }).first().click();
  await expect(tabs(page)).toHaveText(['New tab', /^backyard · \d\d:\d\d:\d\d$/]);
  await page.goto('/#/live');
  await page.getByRole('button', { name: 'Open in playback' }).nth(1).click();
  await expect(tabs(page)).toHaveText(['New tab', /^backyard · /, /^Driveway · /]);
  await expect(tabs(page).nth(2)).toHaveAttribute('aria-selected', 'true');

  await page.goto('/#/live');
  await page.goto('/#/playback');
  await expect(tabs(page)).toHaveCount(3);

  // Closing the active last tab activates the one before it.
  await page.getByRole('button', { name: /^Close Driveway · / }).click();
  await expect(tabs(page)).toHaveCount(2);
  await expect(tabs(page).nth(1)).toHaveAttribute('aria-selected', 'true');
});

test('marking the end before the start keeps only the end; a 12-minute clip is refused and a 2-minute one opens the export', async ({ page, signIn, request }) => {
  const { base } = await footage(request);
  await signIn(page);
  await page.addInitScript(() => {
    if (!localStorage.getItem('torvena.playback.tabs')) localStorage.setItem('torvena.playback.layout', '["cam-front"]');
  });
  await page.goto('/#/playback');
  await expect(tabs(page)).toHaveText(['Front door']);
  await goTo(page, base + 600_000);
  await pause(page);
  await page.keyboard.press('i');
  await expect(page.getByText('Start marked. Press O at the end')).toBeVisible();
  await goTo(page, base + 300_000);
  await pause(page);
  await page.keyboard.press('o');
  await expect(page.getByText('End marked. Press I at the start')).toBeVisible();

  await goTo(page, base + 60_000);
  await pause(page);
  await page.keyboard.press('i');
  await goTo(page, base + 60_000 + 12 * 60_000);
  await pause(page);
  await page.keyboard.press('o');
  await expect(page.getByText(/^Clip 12/)).toBeVisible();
  await page.getByRole('button', { name: 'Export clip' }).click();
  await expect(page.getByText('A clip can be at most 10m long. Move the start or end mark.')).toBeVisible();

  // Within the limit the marks open the export dialog for that range.
  await goTo(page, base + 60_000 + 2 * 60_000);
  await pause(page);
  await page.keyboard.press('o');
  await page.getByRole('button', { name: 'Export clip' }).click();
  await expect(page.getByRole('dialog', { name: 'Export clip' })).toBeVisible();
});

test('"]" with no later event in the loaded window pages the recorder and plays the earliest after the playhead', async ({ page, sim, signIn, request }) => {
  const { base } = await footage(request);
  const { token } = await sim.login('admin');
  const eventTimes = async (camera: string) => {
    const listed = await request.get(`${sim.baseURL}/v1/events?camera_id=${camera}`, { headers: { authorization: `Bearer ${token}` }, ignoreHTTPSErrors: true });
    return ((await listed.json()) as { items: { occurred_at: string }[] }).items.map((e) => Date.parse(e.occurred_at));
  };
  await signIn(page);
  await page.addInitScript(() => {
    if (!localStorage.getItem('torvena.playback.tabs')) localStorage.setItem('torvena.playback.layout', '["cam-front","cam-garage"]');
  });
  await page.goto('/#/playback');
  await expect(tabs(page)).toHaveText(['2 cameras']);
  // A 10-minute range loads events only about 26 minutes around the playhead, short of the later ones.
  await page.getByLabel('Timeline range').selectOption('10m');
  const from = base + 60_000;
  await goTo(page, from);
  await pause(page);
  const later = [...(await eventTimes('cam-front')), ...(await eventTimes('cam-garage'))].filter((t) => t > from + 3_500);
  expect(later.length).toBeGreaterThan(0);
  const clock = page.locator('.pb-clock strong');
  const before = await clock.textContent();
  await page.keyboard.press(']');
  await expect(clock).not.toHaveText(before ?? '');
  await pause(page);
  await page.reload();
  await expect(tabs(page)).toHaveText(['2 cameras']);
  const at = (await stored(page)).tabs[0].atMs;
  expect(Math.abs(at - (Math.min(...later) - 3_000))).toBeLessThan(5_000);
});

test('a phone shows one camera; the picker makes the tab that camera alone', async ({ page, signIn }) => {
  await page.setViewportSize({ width: 390, height: 800 });
  await signIn(page);
  await page.addInitScript(() => {
    if (!localStorage.getItem('torvena.playback.tabs')) localStorage.setItem('torvena.playback.layout', '["cam-front","cam-garage"]');
  });
  await page.goto('/#/playback');
  const picker = page.locator('.pb-picker');
  await expect(picker).toHaveText('Front door');
  await picker.click();
  await page.getByRole('dialog', { name: 'Camera' }).getByRole('button', { name: /Garage/ }).click();
  await expect(picker).toHaveText('Garage');
  await expect.poll(async () => (await stored(page)).tabs.map((t: { cameras: string[] }) => t.cameras)).toEqual([['cam-garage']]);
  await page.locator('.pb-bar').getByRole('button', { name: 'More' }).click();
  await page.getByRole('menuitem', { name: 'Go to a date and time' }).click();
  await expect(page.getByRole('dialog', { name: 'Go to a date and time' })).toBeVisible();
});
