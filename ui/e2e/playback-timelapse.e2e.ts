// Time-lapses against the simulator: "Yesterday" on the day after the autumn
// clock change in Berlin asks for 24 hours that start an hour into the long
// day, follows the making on the page clock, and downloads a real video of
// the frames it reports; from the playback screen, a time-lapse the recorder
// fails to make says why.
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { addHarness, buildHarness, removeHarness, serveHarness, type Harness } from './support/harness';
import { expect, installClock, test } from './support/test';
import { openPlaybackOf } from './playback-helpers';

const MADE = '/v1/cameras/cam-front/timelapses';
let harness: Harness | undefined;

test.beforeAll(async () => {
  harness = await buildHarness('/__timelapse/', fileURLToPath(new URL('./fixtures/timelapse-entry.tsx', import.meta.url)));
});

test.afterAll(() => removeHarness(harness));

/** The number of video frames in a file, as ffprobe counts them. */
function framesIn(file: string): number {
  const out = execFileSync('ffprobe', ['-v', 'error', '-count_packets', '-select_streams', 'v:0', '-show_entries', 'stream=nb_read_packets', '-of', 'csv=p=0', file]);
  return Number(out.toString().trim());
}

test('"Yesterday" after the autumn change is made, followed and downloaded', async ({ page, sim, signIn }) => {
  await signIn(page);
  // 10:00 in Berlin on Monday 26 October 2026; Sunday had 25 hours.
  await installClock(page, Date.parse('2026-10-26T09:00:00Z'));
  await serveHarness(page, harness!);
  await page.goto('/#/storage');
  await addHarness(page, harness!, true);

  const dialog = page.getByRole('dialog', { name: 'Make a time-lapse of Front door' });
  await dialog.getByLabel('Time').selectOption('Yesterday');
  await expect(dialog.getByText('Oct 25, 01:00 to Oct 26, 00:00, 24 hours')).toBeVisible();
  await dialog.getByRole('button', { name: 'Make time-lapse' }).click();
  await expect(dialog.getByText('Waiting its turn')).toBeVisible();
  const [asked] = (await sim.requests(MADE)).map((r) => r.json);
  expect(asked).toEqual({ range_started_at: '2026-10-24T23:00:00.000Z', range_ended_at: '2026-10-25T23:00:00.000Z', target_seconds: 60 });

  await sim.advance('timelapse');
  await page.clock.runFor(2_000);
  await expect(dialog.getByText('35%')).toBeVisible();
  await sim.advance('timelapse');
  await sim.advance('timelapse');
  await page.clock.runFor(2_000);
  await expect(dialog.getByText(/^1,800 frames, 1 minute long, .*\. Made from the low-quality recording, one frame about every 48 seconds\.$/)).toBeVisible();

  const download = page.waitForEvent('download');
  await dialog.getByRole('button', { name: 'Download' }).click();
  const file = await (await download).path();
  expect(framesIn(file)).toBe(1_800);
});

test('a time-lapse the recorder fails to make says why, and can be tried again', async ({ page, sim, signIn }) => {
  await signIn(page);
  await openPlaybackOf(page, ['cam-front']);
  await page.getByRole('button', { name: 'Time-lapse' }).click();
  const dialog = page.getByRole('dialog', { name: 'Make a time-lapse of Front door' });
  await expect(dialog.getByLabel('Time')).toHaveValue('last12');
  await dialog.getByLabel('Length').selectOption('2 minutes');
  await dialog.getByRole('button', { name: 'Make time-lapse' }).click();
  await expect(dialog.getByText('Waiting its turn')).toBeVisible();
  await sim.advance('timelapse', { fail: 'Not enough key frames were recorded in this period.' });
  await expect(dialog.getByText('Not enough key frames were recorded in this period.')).toBeVisible();
  await expect(dialog.getByRole('button', { name: 'Try again' })).toBeEnabled();
  const [asked] = (await sim.requests(MADE)).map((r) => r.json as { range_started_at: string; range_ended_at: string; target_seconds: number });
  expect(asked.target_seconds).toBe(120);
  expect(Date.parse(asked.range_ended_at) - Date.parse(asked.range_started_at)).toBe(12 * 3_600_000);
});
