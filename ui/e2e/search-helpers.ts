// Help for the search screen's browser tests: a fresh event on the front
// door camera, opened in its details panel.
import type { Page } from '@playwright/test';
import type { Sim } from './support/sim.js';

/** Adds a person event three minutes ago, opens Search signed in, and opens the event's details. */
export async function openNewEvent(page: Page, sim: Sim, signIn: (page: Page) => Promise<unknown>) {
  const { event } = await sim.control<{ event: { id: string } }>('POST', '/__sim/events', {
    camera_id: 'cam-front',
    type_id: 'person',
    occurred_at: new Date(Date.now() - 3 * 60_000).toISOString(),
  });
  await signIn(page);
  await page.goto('/#/search');
  await page.locator('.event-card').first().click();
  return { eventId: event.id, panel: page.getByRole('dialog', { name: 'Event' }) };
}
