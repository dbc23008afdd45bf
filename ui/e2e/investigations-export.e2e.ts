// Exporting a clip in Debian's Chromium against the simulator: the clip is
// asked for, followed while the recorder makes it, and downloaded.
import { fileURLToPath } from 'node:url';
import { addHarness, buildHarness, removeHarness, serveHarness, type Harness } from './support/harness';
import { expect, test } from './support/test';

let harness: Harness | undefined;

test.beforeAll(async () => {
  harness = await buildHarness('/__export/', fileURLToPath(new URL('./fixtures/clip-export-entry.tsx', import.meta.url)));
});

test.afterAll(() => removeHarness(harness));

test('a clip is exported, followed until the recorder has made it, and downloaded', async ({ page, sim }) => {
  await serveHarness(page, harness!);
  await page.goto('/#/playback');
  await addHarness(page, harness!, true);

  const dialog = page.getByRole('dialog', { name: 'Export clip' });
  await expect(dialog).toContainText('Length');
  await dialog.getByRole('button', { name: 'Export' }).click();
  await expect(dialog.getByText('Preparing the clip')).toBeVisible();
  // The text shows as soon as the request leaves; the simulator logs it once it has arrived.
  const posted = async () =>
    (await sim.requests('/v1/clips')).filter((r) => r.method === 'POST').map((r) => r.json as Record<string, string>);
  await expect.poll(async () => (await posted()).length).toBe(1);
  const [asked] = await posted();
  expect(asked.camera_id).toBe('cam-front');
  expect(Date.parse(asked.range_ended_at) - Date.parse(asked.range_started_at)).toBe(20_000);
  expect(asked.label).toMatch(/^Front door, /);

  await sim.advance('clips');
  await expect(dialog.getByText('The clip is ready to download.')).toBeVisible({ timeout: 30_000 });
  await expect(dialog.getByRole('heading', { name: 'Keep on the recorder' })).toBeVisible();
  const saved = page.waitForEvent('download');
  await dialog.getByRole('button', { name: 'Download clip' }).click();
  expect((await saved).suggestedFilename()).toBe(`${asked.label.replace(/:/g, ' ').replace(/\s+/g, ' ').trim()}.mp4`);
});
