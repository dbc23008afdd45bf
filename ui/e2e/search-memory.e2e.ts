// Keeping an event's picture in Memory, and the footage search under the
// event grid, in Debian's Chromium against the recorder simulator.
import { expect, test } from './support/test';

const MINUTE = 60_000;

test('a new person is made once although the first picture add fails', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/events', {
    camera_id: 'cam-front',
    type_id: 'person',
    occurred_at: new Date(Date.now() - MINUTE).toISOString(),
    best_snapshot_url: '/v1/media/snapshots/s1?token=x',
  });
  await sim.control('POST', '/__sim/memory', { fail_picture_adds: 1 });
  await signIn(page);
  await page.goto('/#/search');
  await page.locator('.event-card').first().click();
  await page.getByRole('dialog', { name: 'Event' }).getByRole('button', { name: 'Keep picture in Memory' }).click();

  const dialog = page.getByRole('dialog', { name: 'Use this picture' });
  await expect(dialog.getByLabel('Who is this?')).toHaveValue('');
  await dialog.getByLabel('Name').fill('Carol');
  await dialog.getByRole('button', { name: 'Keep picture' }).click();
  await expect(dialog.getByRole('alert')).toContainText('The picture could not be stored');
  await expect(dialog.getByLabel('Who is this?').locator('option:checked')).toHaveText('Carol');

  await dialog.getByRole('button', { name: 'Keep picture' }).click();
  await expect(page.getByText('Picture kept for Carol. Its face is put on file once face recognition is running.')).toBeVisible();
  await expect(dialog).toHaveCount(0);
  const created = (await sim.requests('/v1/ai/memory/profiles')).filter((r) => r.method === 'POST');
  expect(created.map((r) => r.json)).toEqual([{ kind: 'person', name: 'Carol' }]);
  const memory = await sim.control<{ memory: { people: { name: string; pictures: unknown[] }[] } }>('POST', '/__sim/memory', {});
  expect(memory.memory.people.filter((p) => p.name === 'Carol').map((p) => p.pictures.length)).toEqual([1]);
});

test('footage matches load page by page without repeating a segment', async ({ page, sim, signIn }) => {
  const now = Date.now();
  const items = Array.from({ length: 40 }, (_, i) => ({
    segment_id: `seg-${i}`,
    camera_id: 'cam-yard',
    from: new Date(now - (300 + i * 5) * MINUTE).toISOString(),
    to: new Date(now - (298 + i * 5) * MINUTE).toISOString(),
    in_progress: false,
    objects: [{ kind: 'object', label: 'ladder', count: 1 }],
    events: [],
    moments: [],
    watched: false,
    motion_percent: 0,
    description: `A ladder against the fence (${i})`,
  }));
  await sim.control('POST', '/__sim/footage', { items });
  await signIn(page);
  await page.goto('/#/search');
  await page.getByRole('searchbox', { name: 'Search' }).fill('ladder');
  const results = page.getByRole('region', { name: 'Seen in footage' });
  await expect(results.locator('.footage-row')).toHaveCount(30);
  await results.getByRole('button', { name: 'Load more' }).click();
  await expect(results.locator('.footage-row')).toHaveCount(40);
  await expect(results.getByRole('button', { name: 'Load more' })).toHaveCount(0);
  const asked = await sim.requests('/v1/footage/search');
  expect(asked.at(-1)?.query).toEqual([['q', 'ladder'], ['limit', '30'], ['cursor', 'c29']]);

  await results.locator('.footage-row').first().getByRole('button', { name: 'Open in playback' }).click();
  await expect(page).toHaveURL(/#\/playback$/);
});
