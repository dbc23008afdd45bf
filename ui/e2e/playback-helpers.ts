// Help for the Playback screen's browser tests: going to a moment the way a
// person does, and holding the playhead still.
import type { Page } from '@playwright/test';
import { expect, pressUntilShown } from './support/test';

/** Goes to a moment through "Go to a date and time", typed in the page's own time zone. */
export async function goTo(page: Page, ms: number) {
  const fields = await page.evaluate((at) => {
    const d = new Date(at);
    const pad = (n: number) => String(n).padStart(2, '0');
    return {
      date: `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`,
      time: `${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`,
    };
  }, ms);
  const dialog = page.getByRole('dialog', { name: 'Go to a date and time' });
  await pressUntilShown(page, 'g', dialog);
  await dialog.getByLabel('Date').fill(fields.date);
  await dialog.getByLabel('Time').fill(fields.time);
  await dialog.getByRole('button', { name: 'Go', exact: true }).click();
  await expect(dialog).toBeHidden();
}

export async function pause(page: Page) {
  const button = page.getByRole('button', { name: 'Pause (Space)' });
  if (await button.isVisible()) await button.click();
  await expect(page.getByRole('button', { name: 'Play (Space)' })).toBeVisible();
}

/** The Playback screen opened on one tab of these cameras. */
export async function openPlaybackOf(page: Page, cameras: string[]) {
  await page.addInitScript((layout) => {
    if (!localStorage.getItem('torvena.playback.tabs')) localStorage.setItem('torvena.playback.layout', layout);
  }, JSON.stringify(cameras));
  await page.goto('/#/playback');
}
