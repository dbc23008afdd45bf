// Push-to-talk with Chromium's fake microphone playing a tone: the simulator
// gets 16-bit samples at the 8,000 Hz it asked for, and stopping closes the
// socket normally; a socket dropped before "ready" gives its own message.
import { expect, test } from './support/test.js';
import { startWithLayout } from './live-helpers.js';
import { withFakeMicrophone, type TalkRecord } from './talk-helpers.js';

test.use(withFakeMicrophone());

test('talking sends 8,000 Hz samples and stopping closes with 1000', async ({ page, sim, signIn }) => {
  const sessions = () => sim.control<TalkRecord[]>('GET', '/__sim/talk');
  await signIn(page);
  await startWithLayout(page, ['cam-front']);
  await page.goto('/#/live');
  await page.getByRole('button', { name: 'Front door. Open' }).click();
  await expect(page.getByText('Yes, through ONVIF')).toBeVisible();
  await page.getByRole('button', { name: 'Talk', exact: true }).click();
  await expect(page.getByRole('button', { name: 'Stop talking' })).toBeVisible({ timeout: 20_000 });
  await expect.poll(async () => (await sessions())[0]?.frames ?? 0, { timeout: 20_000 }).toBeGreaterThan(10);

  await page.getByRole('button', { name: 'Stop talking' }).click();
  await expect(page.getByRole('button', { name: 'Talk', exact: true })).toBeVisible();
  await expect.poll(async () => (await sessions())[0]?.close_code).toBe(1000);
  const [talk] = await sessions();
  expect(talk).toMatchObject({ camera: 'cam-front', sample_rate: 8_000, odd_frames: 0 });
  // Each 2,048-sample block of a 44.1 or 48 kHz microphone becomes about 341 to 372 samples at 8 kHz.
  const perFrame = talk.bytes / 2 / talk.frames;
  expect(perFrame).toBeGreaterThan(340);
  expect(perFrame).toBeLessThan(373);
});

test('a connection dropped before "ready" says someone else may be talking', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/talk', { mode: 'destroy' });
  await signIn(page);
  await startWithLayout(page, ['cam-front']);
  await page.goto('/#/live');
  await page.getByRole('button', { name: 'Front door. Open' }).click();
  await page.getByRole('button', { name: 'Talk', exact: true }).click();
  await expect(page.getByText('Could not start talking. Someone else may be talking through this camera.')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Talk', exact: true })).toBeVisible();
});
