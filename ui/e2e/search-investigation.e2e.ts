// Adding to investigations from the search screen in Debian's Chromium
// against the simulator: an event from its details panel, into an open
// investigation and into a new one, and a stretch of footage as a clip that
// the recorder first refuses as reaching into the future.
import type { Page } from '@playwright/test';
import type { Sim } from './support/sim';
import { openNewEvent } from './search-helpers';
import { expect, shot, test, type SimRequest } from './support/test';

/** One investigation as the recorder holds it, with its items. */
async function caseAtRecorder(page: Page, sim: Sim, id: string) {
  const { token } = await sim.login('admin');
  const answer = await page.request.get(`${sim.baseURL}/v1/cases/${id}`, { headers: { authorization: `Bearer ${token}` } });
  expect(answer.ok()).toBe(true);
  return (await answer.json()) as { title: string; items: { kind: string; caption?: string; from?: string; to?: string; event?: { id: string } }[] };
}

const posted = (requests: SimRequest[]) => requests.filter((r) => r.method === 'POST').map((r) => r.json as Record<string, string>);

test('an event is added from its details to an open investigation, then starts a new one with its caption', async ({ page, sim, signIn }) => {
  const { eventId, panel } = await openNewEvent(page, sim, signIn);

  await panel.getByRole('button', { name: 'Add to investigation' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add to investigation' });
  await expect(dialog).toContainText(/event on Front door · /);
  await shot(page, 'add-event-to-investigation');
  await dialog.getByRole('radio', { name: /^Shed door forced/ }).check();
  await dialog.getByLabel('Caption').fill('  At the back gate  ');
  await dialog.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(page.getByText('Added to Shed door forced')).toBeVisible();
  await expect(dialog).toHaveCount(0);
  expect(posted(await sim.requests('/v1/cases/case-shed/items'))).toEqual([{ kind: 'event', event_id: eventId, caption: 'At the back gate' }]);
  const shed = await caseAtRecorder(page, sim, 'case-shed');
  expect(shed.items).toEqual([expect.objectContaining({ kind: 'event', caption: 'At the back gate', event: { id: eventId } })]);

  // The dialog comes back to the investigation used last; a new one is made with the event in it.
  await panel.getByRole('button', { name: 'Add to investigation' }).click();
  await expect(dialog.getByRole('radio', { name: /^Shed door forced/ })).toBeChecked();
  await dialog.getByRole('radio', { name: 'New investigation' }).check();
  await dialog.getByLabel('Name of the new investigation').fill('Someone at the door at night');
  await dialog.getByLabel('Caption').fill('First sighting');
  await dialog.getByRole('button', { name: 'Create and add' }).click();
  await expect(page.getByText('Added to Someone at the door at night')).toBeVisible();

  const [made] = posted(await sim.requests('/v1/cases'));
  expect(made).toEqual({ title: 'Someone at the door at night', event_id: eventId });
  const created = (await sim.requests()).filter((r) => r.method === 'POST' && /^\/v1\/cases\/[^/]+\/items$/.test(r.path));
  expect(created.map((r) => r.path)).toEqual(['/v1/cases/case-shed/items']);
  const newId = (await sim.requests()).find((r) => r.method === 'PATCH')!.path.split('/')[3];
  const fresh = await caseAtRecorder(page, sim, newId);
  expect(fresh.title).toBe('Someone at the door at night');
  expect(fresh.items).toEqual([expect.objectContaining({ kind: 'event', caption: 'First sighting', event: expect.objectContaining({ id: eventId }) })]);
});

test('a stretch of footage is added as a clip, sent again 15 s earlier when the recorder finds its end in the future', async ({ page, sim, signIn }) => {
  const openAt = Date.now() - 10_000;
  await sim.control('POST', '/__sim/footage', {
    items: [
      {
        segment_id: 'seg-van',
        camera_id: 'cam-drive',
        from: new Date(openAt - 20_000).toISOString(),
        to: new Date(openAt + 5_000).toISOString(),
        open_at: new Date(openAt).toISOString(),
        in_progress: false,
        objects: [{ kind: 'vehicle', label: 'van', count: 1 }],
        events: [],
        moments: [],
        watched: false,
        motion_percent: 0,
        description: 'A white van backs up to the shed',
      },
    ],
  });
  const path = '/v1/cases/case-shed/items';
  await sim.script({ path, method: 'POST', times: 1, status: 400, json: { error: 'to lies in the future' } });
  await signIn(page);
  await page.goto('/#/search');
  await page.getByRole('searchbox', { name: 'Search' }).fill('white van');
  const row = page.locator('.footage-row', { hasText: 'A white van backs up to the shed' });
  await row.getByRole('button', { name: 'Add to investigation' }).click();

  const dialog = page.getByRole('dialog', { name: 'Add to investigation' });
  await expect(dialog).toContainText('Clip from Driveway · ');
  await dialog.getByRole('radio', { name: /^Shed door forced/ }).check();
  await dialog.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(page.getByText('Added to Shed door forced')).toBeVisible();

  // The clip starts 5 s before the moment to open at and ends when the dialog opened (before the 55 s after it).
  const [first, second] = posted(await sim.requests(path));
  expect(first).toMatchObject({ kind: 'clip', camera_id: 'cam-drive', from: new Date(openAt - 5_000).toISOString() });
  expect(Date.parse(first.to)).toBeLessThan(openAt + 55_000);
  expect(second).toEqual({ ...first, to: new Date(Date.parse(first.to) - 15_000).toISOString() });
  const shed = await caseAtRecorder(page, sim, 'case-shed');
  expect(shed.items).toEqual([expect.objectContaining({ kind: 'clip', from: first.from, to: second.to })]);
});
