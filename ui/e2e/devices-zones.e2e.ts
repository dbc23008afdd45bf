// The zones editor in Debian's Chromium against the recorder simulator: a
// zone drawn by clicks at known places of the picture is saved as those
// fractions, and a save refused because someone else saved first keeps
// Save off until the zones are loaded again.
import type { Page } from '@playwright/test';
import { expect, test } from './support/test';

async function openEditor(page: Page) {
  await page.goto('/#/devices');
  await page.getByRole('row', { name: /^Garage/ }).click();
  const drawer = page.getByRole('dialog', { name: /Garage/ });
  await drawer.getByRole('button', { name: 'Edit' }).click();
  const editor = page.getByRole('dialog', { name: 'Zones and privacy masks: Garage' });
  await expect(editor.getByRole('img', { name: 'Still from Garage' })).toBeVisible();
  return editor;
}

/** Clicks the picture at fractions of its width and height. */
async function clickAt(page: Page, editor: ReturnType<Page['getByRole']>, points: [number, number][]) {
  const box = (await editor.locator('.zone-overlay').boundingBox())!;
  for (const [x, y] of points) await page.mouse.click(box.x + x * box.width, box.y + y * box.height);
}

test('a zone drawn by clicks is saved as fractions of the picture', async ({ page, sim, signIn }) => {
  await signIn(page);
  const editor = await openEditor(page);
  await editor.getByRole('button', { name: 'Watch only here' }).click();
  await clickAt(page, editor, [
    [0.25, 0.2],
    [0.75, 0.2],
    [0.75, 0.8],
  ]);
  // A click a pixel from the last corner adds none.
  const box = (await editor.locator('.zone-overlay').boundingBox())!;
  await page.mouse.click(box.x + 0.75 * box.width + 1, box.y + 0.8 * box.height);
  await expect(editor.getByRole('button', { name: /^Corner/ })).toHaveCount(2);
  await editor.getByRole('button', { name: 'First corner: finishes the shape' }).click();
  await editor.getByLabel('Name of shape 1').fill('  Driveway ');
  await editor.getByRole('button', { name: 'Save' }).click();
  await expect(page.getByText('Zones and masks saved')).toBeVisible();

  const [put] = (await sim.requests('/v1/cameras/cam-garage/zones')).filter((r) => r.method === 'PUT');
  const sent = put.json as { revision: number; zones: { kind: string; name: string; enabled: boolean; points: number[][] }[] };
  expect(sent.revision).toBe(1);
  expect(sent.zones).toHaveLength(1);
  expect(sent.zones[0]).toMatchObject({ kind: 'include', name: 'Driveway', enabled: true });
  const expected = [[0.25, 0.2], [0.75, 0.2], [0.75, 0.8]];
  sent.zones[0].points.forEach((p, i) => {
    expect(p[0]).toBeCloseTo(expected[i][0], 2);
    expect(p[1]).toBeCloseTo(expected[i][1], 2);
    for (const v of p) expect(Math.round(v * 10_000) / 10_000).toBe(v);
  });
  await editor.getByRole('button', { name: 'Close' }).last().click();
  await expect(page.getByRole('dialog', { name: /Garage/ })).toContainText('1 watched');
});

test('a save refused as out of date keeps Save off until the zones are loaded again', async ({ page, sim, signIn }) => {
  await sim.script({ path: '/v1/cameras/cam-garage/zones', method: 'PUT', status: 409, json: { error: 'revision changed' }, times: 1 });
  await signIn(page);
  const editor = await openEditor(page);
  await editor.getByRole('button', { name: 'Ignore here' }).click();
  await clickAt(page, editor, [
    [0.1, 0.1],
    [0.4, 0.1],
    [0.4, 0.5],
  ]);
  await page.keyboard.press('Enter');
  await editor.getByRole('button', { name: 'Save' }).click();
  await expect(editor).toContainText('Someone else changed these while you were drawing. Load them again.');
  await expect(editor.getByRole('button', { name: 'Save' })).toBeDisabled();
  await editor.getByRole('button', { name: 'Load again' }).click();
  await expect(editor).toContainText('Nothing drawn yet.');
  await expect(editor.getByRole('button', { name: 'Save' })).toBeDisabled();
  await expect(editor.getByRole('button', { name: 'Load again' })).toHaveCount(0);
});
