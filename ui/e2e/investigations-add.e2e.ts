// Adding to an investigation in Debian's Chromium against the simulator: a
// snapshot the recorder refuses as lying in the future is sent once more,
// 15 s earlier, and lands in the investigation.
import { fileURLToPath } from 'node:url';
import { addHarness, buildHarness, removeHarness, serveHarness, type Harness } from './support/harness';
import { expect, test } from './support/test';

let harness: Harness | undefined;

test.beforeAll(async () => {
  harness = await buildHarness('/__add/', fileURLToPath(new URL('./fixtures/investigation-add-entry.tsx', import.meta.url)));
});

test.afterAll(() => removeHarness(harness));

test('a moment the recorder finds in the future is refused once and sent again 15 s earlier', async ({ page, sim }) => {
  const path = '/v1/cases/case-auto/items';
  await sim.script({ path, method: 'POST', times: 1, status: 400, json: { error: 'from lies in the future' } });
  await serveHarness(page, harness!);
  await page.goto('/#/live');
  await addHarness(page, harness!, true);

  const dialog = page.getByRole('dialog', { name: 'Add to investigation' });
  await expect(dialog).toContainText('Snapshot from Front door · ');
  // The recorder lists the investigation needing review first; it is chosen at once.
  await dialog.getByRole('radio', { name: /^Person at the gate after dark/ }).check();
  await dialog.getByLabel('Caption').fill('Who is this?');
  await dialog.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(page.getByText('Added to Person at the gate after dark')).toBeVisible();

  const [first, second] = (await sim.requests(path)).map((r) => r.json as { from: string; caption: string; kind: string });
  expect(first.kind).toBe('snapshot');
  expect(Date.parse(first.from) - Date.parse(second.from)).toBe(15_000);
  expect(second.caption).toBe('Who is this?');
});
