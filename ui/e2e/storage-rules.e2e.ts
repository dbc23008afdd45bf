// Recording rules in Debian's Chromium against the recorder simulator: a
// rule edited and saved sends only what changed, in the recorder's units.
import { expect, test } from './support/test';

test('a rule changed and saved sends only its changes', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/storage');
  // The cards above load on their own; once they have, the rules card stops moving and its menu stays open.
  await expect(page.getByRole('switch', { name: 'Keep interesting footage longer' })).toBeVisible();
  await expect(page.getByRole('tab', { name: /Kept/ })).toBeVisible();
  await expect(page.getByText('755 GB across 4 cameras')).toBeVisible();
  const row = page.getByRole('row', { name: /Entrances/ });
  await expect(row).toContainText('Low quality; full for person, vehicle');
  await expect(row).toContainText('14 days');
  await row.getByRole('button', { name: 'Actions for Entrances' }).click();
  await page.getByRole('menuitem', { name: 'Edit' }).click();

  const dialog = page.getByRole('dialog', { name: 'Edit rule' });
  await dialog.getByLabel('Keep recordings for').fill('30');
  await expect(dialog.getByLabel('Days to keep recordings')).toHaveValue('30');
  await dialog.getByLabel('What to record').selectOption('low');
  await expect(dialog.getByText('Full quality is never written to disk')).toBeVisible();
  await dialog.getByRole('button', { name: 'Save' }).click();

  await expect(page.getByText('Rule saved')).toBeVisible();
  await expect(dialog).toBeHidden();
  const [sent] = await sim.requests('/v1/recording-policies/pol-events');
  expect(sent.method).toBe('PATCH');
  expect(sent.body).toBe('{"retention_duration":2592000000000000,"event_quality":{"event_types":[],"before_seconds":10,"after_seconds":60}}');
  await expect(row).toContainText('Low quality only');
  await expect(row).toContainText('30 days');
});
