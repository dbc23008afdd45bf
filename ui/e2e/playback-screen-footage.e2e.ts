// What the Playback screen's driver tile says over recorded footage, against
// the simulator's footage under the page clock: a failed window's message
// until the footage plays again (by itself 3 s later, or at once with "Try
// again"), with the clock held meanwhile, and the note in a gap in two lines.
// What the frames show is read from the footage's second code.
import type { Page } from '@playwright/test';
import { expect, installClock, pausePageClock, test } from './support/test';
import { framesSeen, logFrames, secondOf, secondsApart, secondsInOrder } from './fixtures/frame-code';
import { footage, switchFootage } from './fixtures/playback-harness';
import { goTo, openPlaybackOf } from './playback-helpers';

const VIDEO = 'video.rt-video';

/** The screen on cam-front alone, its coverage in, frames logged, the page clock installed. */
async function openFront(page: Page, signIn: (page: Page) => Promise<unknown>) {
  await installClock(page);
  await signIn(page);
  await openPlaybackOf(page, ['cam-front']);
  await expect(page.locator('.tl-rec').first()).toBeVisible();
  await logFrames(page, VIDEO);
}

/** Stops the page's timers a second on (time enough for the call to arrive while the clock still runs). */
const pauseSoon = (page: Page) => pausePageClock(page, 1_000);
const clockLabel = (page: Page) => page.getByTitle('Go to a date and time (G)').textContent();

for (const how of ['by itself', 'with Try again'] as const) {
  test(`a failed window's message goes once the footage plays, ${how}`, async ({ page, signIn, request }) => {
    const { base } = await footage(request);
    const at = base + 700_000;
    await switchFootage(request, [{ target: 'window', only: 'front_door', from_ms: at, to_ms: at + 1, status: 500, times: 1 }]);
    await openFront(page, signIn);
    await goTo(page, at);
    const failed = page.getByText('This footage could not be played.');
    await expect(failed).toBeVisible();
    const held = await clockLabel(page);
    await pauseSoon(page);
    const src = await page.locator(VIDEO).getAttribute('src');
    if (how === 'by itself') {
      // Nothing plays until the window is asked again, 3 s after it failed: the clock waits.
      expect(await clockLabel(page)).toBe(held);
      await page.clock.fastForward(3_000);
    } else {
      await page.getByRole('button', { name: 'Try again' }).click();
    }
    await expect(failed).toBeHidden();
    await expect.poll(async () => secondsInOrder(await framesSeen(page)).length).toBeGreaterThan(1);
    // The footage shown is the target's; "Try again" played it in a new player.
    expect(secondsApart(secondsInOrder(await framesSeen(page))[0], secondOf(at))).toBeLessThanOrEqual(1);
    const newSrc = await page.locator(VIDEO).getAttribute('src');
    if (how === 'with Try again') expect(newSrc).not.toBe(src);
    else expect(newSrc).toBe(src);
  });
}

test('in a gap the tile says so in two lines, and playback goes on at the next recording', async ({ page, signIn, request }) => {
  const { base } = await footage(request);
  await openFront(page, signIn);
  // The front door recorded nothing from 1,200 s to 1,320 s; with the clock
  // paused the gap stays on screen.
  await pauseSoon(page);
  await goTo(page, base + 1_250_000);
  const note = page.locator('.rt-note');
  await expect(note).toHaveText('No recording at this time Playback continues at the next recording.');
  const [first, second] = await note.locator(':scope > span').evaluateAll((lines) => lines.map((l) => l.getBoundingClientRect().top));
  expect(second).toBeGreaterThan(first);
  await page.clock.resume();
  await expect(note).toBeHidden();
  await expect.poll(async () => secondsInOrder(await framesSeen(page)).length).toBeGreaterThan(1);
  expect(secondsApart(secondsInOrder(await framesSeen(page))[0], secondOf(base + 1_320_000))).toBeLessThanOrEqual(1);
});
