// The search screen in Debian's Chromium against the recorder simulator: a
// feed paged back to its end (events sharing the millisecond a page ends on
// included), a recorder that ignores the "before" bound, the query read into
// a person, an event opened in playback, an old event marked read, and a
// failed older page.
import type { Page } from '@playwright/test';
import { expect, pressUntilShown, shot, test } from './support/test';

const MINUTE = 60_000;

async function scrollToEnd(page: Page, until: RegExp) {
  const count = page.locator('.search-count');
  await expect(async () => {
    await page.locator('.load-more-sentinel').scrollIntoViewIfNeeded();
    await expect(count).toHaveText(until, { timeout: 1000 });
  }).toPass({ timeout: 60_000 });
}

const olderPages = async (sim: { requests: (path: string) => Promise<{ query: [string, string][] }[]> }) =>
  (await sim.requests('/v1/events')).filter((r) => r.query.some(([k, v]) => k === 'items_per_page' && v === '200') && r.query.some(([k]) => k === 'to'));

test('pages back through every event to the end of the feed, drawing only the cards near the view', async ({ page, sim, signIn }) => {
  // 450 events a minute apart, older than the fixtures' own three: two blocks of cards, 360 and 93.
  await sim.control('POST', '/__sim/events', { count: 450, every_ms: MINUTE, occurred_at: new Date(Date.now() - 200 * MINUTE).toISOString(), camera_id: 'cam-drive' });
  await signIn(page);
  await page.goto('/#/search');
  await expect(page.locator('.search-count')).toHaveText('200+ events');
  await shot(page, 'search-first-page');
  await scrollToEnd(page, /^453 events$/);
  await expect(page.locator('.load-more-sentinel .spinner')).toHaveCount(0);
  expect((await olderPages(sim)).length).toBe(2);

  // At the end only the last block's cards are drawn; the newest card comes back with the top of the list.
  const newest = page.locator('.event-card[data-event-id="ev-3"]');
  await page.locator('.load-more-sentinel').scrollIntoViewIfNeeded();
  await expect(page.locator('.event-card').last()).toBeInViewport();
  await expect(page.locator('.event-card')).toHaveCount(93);
  await expect(newest).toHaveCount(0);
  await page.locator('.search-box').scrollIntoViewIfNeeded();
  await expect(newest).toBeInViewport();

  // A card holding the keyboard's focus stays while the list scrolls away from it, and still answers its key.
  await newest.focus();
  await page.locator('.load-more-sentinel').scrollIntoViewIfNeeded();
  await expect(page.locator('.event-card').last()).toBeInViewport();
  await expect(newest).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(newest).toHaveAttribute('aria-pressed', 'true');
  await expect(page.getByRole('dialog', { name: 'Event' })).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(page.getByRole('dialog', { name: 'Event' })).toHaveCount(0);
  await expect(newest).toBeFocused();
});

test('the first page is asked with the key that chooses search, before the screen’s other loads', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/live');
  await expect(page.locator('.topbar-title')).toHaveText('Live');
  const before = (await sim.requests()).length;
  await pressUntilShown(page, '3', page.getByRole('searchbox', { name: 'Search' }));
  await expect(page.locator('.search-count')).toHaveText('3 events');
  const asked = (await sim.requests()).slice(before);
  const firstPage = asked.findIndex(
    (r) => r.path === '/v1/events' && r.query.some(([k, v]) => k === 'items_per_page' && v === '200') && !r.query.some(([k]) => k === 'to' || k === 'alerts'),
  );
  expect(firstPage).toBeGreaterThanOrEqual(0);
  expect(asked.findIndex((r) => r.path === '/v1/ai/memory')).toBeGreaterThan(firstPage);
});

test('events sharing the millisecond a page ends on are all listed', async ({ page, sim, signIn }) => {
  // The fixtures' three, 195 a minute apart, then 10 in one millisecond: the first page of 200 ends inside those 10.
  const older = Date.now() - 200 * MINUTE;
  await sim.control('POST', '/__sim/events', { count: 195, every_ms: MINUTE, occurred_at: new Date(older).toISOString() });
  await sim.control('POST', '/__sim/events', { count: 10, every_ms: 0, occurred_at: new Date(older - 300 * MINUTE).toISOString() });
  await signIn(page);
  await page.goto('/#/search');
  await expect(page.locator('.search-count')).toHaveText('200+ events');
  await scrollToEnd(page, /^208 events$/);
  await expect(page.locator('.event-card')).toHaveCount(208);
});

test('stops asking a recorder that ignores the bound, and ends the feed', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/events', { count: 300, every_ms: MINUTE, occurred_at: new Date(Date.now() - 200 * MINUTE).toISOString() });
  await sim.control('POST', '/__sim/events/switches', { ignore_before: true });
  await signIn(page);
  await page.goto('/#/search');
  await expect(page.locator('.search-count')).toHaveText('200+ events');
  await scrollToEnd(page, /^200 events$/);
  // The feed has ended: nothing is waiting at its end any more.
  await expect(page.locator('.load-more-sentinel .spinner')).toHaveCount(0);
  expect((await olderPages(sim)).length).toBe(20);
});

test('a plate typed after the feed of an ignoring recorder ended asks the recorder for that plate', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/events', { count: 300, every_ms: MINUTE, occurred_at: new Date(Date.now() - 200 * MINUTE).toISOString() });
  await sim.control('POST', '/__sim/events/switches', { ignore_before: true });
  await signIn(page);
  await page.goto('/#/search');
  await scrollToEnd(page, /^200 events$/);
  await page.getByRole('searchbox', { name: 'Search' }).fill('ab-12.3 cd');
  await expect(page.getByRole('button', { name: 'Plate AB123' })).toBeVisible();
  const askedForPlate = async () =>
    (await sim.requests('/v1/events')).some((r) => r.query.some(([k, v]) => k === 'plate' && v === 'AB123'));
  await expect.poll(askedForPlate).toBe(true);
});

test('a profile in the query narrows the events, and an event opened plays from its time', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/events', {
    camera_id: 'cam-front',
    type_id: 'person',
    occurred_at: new Date(Date.now() - 3 * MINUTE).toISOString(),
    recognised: { faces: [{ box: [0.1, 0.1, 0.2, 0.3], match: 'sure', profile_id: 'p-ann', name: 'Ann', similarity: 0.93 }] },
  });
  await signIn(page);
  await page.goto('/#/search');
  await page.getByRole('searchbox', { name: 'Search' }).fill('Ann');
  await expect(page.getByRole('button', { name: 'Ann' })).toBeVisible();
  await expect(page.locator('.search-count')).toHaveText('1 event');
  const asked = await sim.requests('/v1/events');
  expect(asked.some((r) => r.query.some(([k, v]) => k === 'profile_id' && v === 'p-ann'))).toBe(true);

  await page.locator('.event-card').first().click();
  const panel = page.getByRole('dialog', { name: 'Event' });
  await expect(panel.getByText('Face match: Ann, 93%')).toBeVisible();
  await shot(page, 'event-panel');
  await panel.getByRole('button', { name: 'Open in playback' }).click();
  await expect(page).toHaveURL(/#\/playback$/);
  await expect(page.locator('.topbar-title')).toHaveText('Playback');
});

test('an event older than the console keeps is marked read where it is shown', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/events', { count: 300, every_ms: MINUTE, occurred_at: new Date(Date.now() - 200 * MINUTE).toISOString() });
  await signIn(page);
  await page.goto('/#/search');
  await scrollToEnd(page, /^303 events$/);
  // The oldest card is far beyond the console state's newest 200 events.
  const card = page.locator('.event-card').last();
  await expect(card.getByRole('img', { name: 'Unread' })).toBeVisible();
  await card.click();
  const panel = page.getByRole('dialog', { name: 'Event' });
  await panel.getByRole('button', { name: 'Mark read' }).click();
  await expect(card.getByRole('img', { name: 'Unread' })).toHaveCount(0);
  await expect(panel.getByRole('button', { name: 'Mark read' })).toHaveCount(0);
  expect((await sim.requests()).filter((r) => r.method === 'POST' && r.path.endsWith('/acknowledge'))).toHaveLength(1);
});

test('a failed older page takes the count away with the list', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/events', { count: 300, every_ms: MINUTE, occurred_at: new Date(Date.now() - 200 * MINUTE).toISOString() });
  // Pages further back fail; the first page and the console's own reads do not.
  await page.route(/\/v1\/events\?.*\bto=/, (route) => route.fulfill({ status: 503, json: { error: 'the event index is busy' } }));
  await signIn(page);
  await page.goto('/#/search');
  await expect(page.locator('.search-count')).toHaveText('200+ events');
  await page.locator('.load-more-sentinel').scrollIntoViewIfNeeded();
  await expect(page.getByRole('button', { name: 'Try again' })).toBeVisible();
  await expect(page.locator('.search-count')).toHaveText('');
  await expect(page.locator('.event-card')).toHaveCount(0);
});
