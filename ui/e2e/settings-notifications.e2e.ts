// Notification destinations, their rules, the daily summary and the
// recording-stop alerts against the simulated recorder.
import { expect, shot, test } from './support/test';

const SECRET = 'whsec-do-not-leak-42';

test('a webhook is added with a secret the page never keeps, then given rules', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.goto('/#/settings/notifications');
  const list = page.locator('.card', { has: page.getByRole('heading', { name: 'Destinations' }) });
  const phones = list.locator('.destination-row', { hasText: 'Phones and browsers' });
  await expect(phones).toContainText('Receives: everything, except plain motion');
  await expect(phones.getByRole('button', { name: 'Edit' })).toHaveCount(0);

  await list.getByRole('button', { name: 'Add destination' }).first().click();
  const dialog = page.getByRole('dialog', { name: 'Add destination' });
  await dialog.getByRole('button', { name: 'Add destination' }).click();
  await expect(dialog).toContainText('Enter a name.');
  await expect(dialog).toContainText('Enter a full URL that starts with https://.');
  await dialog.getByLabel('Name').fill(' Barn hook ');
  await dialog.getByLabel('URL').fill('http://hooks.example.net/api/barn?k=1');
  await expect(dialog).toContainText('This URL uses http, so notifications to it are sent unencrypted.');
  await dialog.getByLabel('Signing secret').fill(SECRET);
  await dialog.getByRole('button', { name: 'Add destination' }).click();
  await expect(page.getByText('Destination added')).toBeVisible();
  const created = (await sim.requests('/v1/notification-targets')).filter((r) => r.method === 'POST').map((r) => r.json);
  expect(created).toEqual([
    { kind: 'webhook', name: 'Barn hook', enabled: true, webhook_url: 'http://hooks.example.net/api/barn?k=1', webhook_secret: SECRET },
  ]);
  const barn = list.locator('.destination-row', { hasText: 'Barn hook' });
  await expect(barn).toContainText('http://hooks.example.net/…');
  await expect(barn).toContainText('Receives nothing yet');
  expect(await page.evaluate(() => JSON.stringify({ ...localStorage, ...sessionStorage }) + location.href)).not.toContain(SECRET);
  expect(await page.content()).not.toContain(SECRET);

  await barn.getByRole('button', { name: 'Choose what it receives' }).click();
  const rules = page.getByRole('dialog', { name: 'What Barn hook receives' });
  await expect(rules.getByLabel('Glass break')).toBeVisible();
  await rules.getByRole('button', { name: 'Use the usual set' }).click();
  await rules.getByLabel('Animals').check();
  await rules.getByRole('switch', { name: 'Quiet hours' }).click();
  await rules.getByLabel('Until').fill('22:00');
  await rules.getByRole('button', { name: 'Save' }).click();
  await expect(rules).toContainText('Choose two different times.');
  await rules.getByLabel('Until').fill('06:30');
  await rules.getByRole('button', { name: 'Save' }).click();
  await expect(page.getByText('Destination saved')).toBeVisible();
  const put = (await sim.requests()).filter((r) => r.method === 'PUT' && r.path.endsWith('/rules')).map((r) => r.json);
  expect(put).toEqual([
    {
      all_event_types: false,
      // The rule order first, then the rest by their words.
      event_types: ['person', 'vehicle', 'animal', 'camera_offline', 'audio_alarm', 'recording_gap', 'tamper'],
      camera_ids: [],
      quiet_hours: { start_minute: 1320, end_minute: 390 },
    },
  ]);
  await expect(barn).toContainText('Receives: people, vehicles, animals, camera offline and 3 more · quiet 22:00–06:30');
  await shot(page, 'settings-destinations');

  await barn.getByRole('switch', { name: 'Send notifications to Barn hook' }).click();
  await expect(page.getByText('Destination paused')).toBeVisible();
  await barn.getByRole('button', { name: 'Remove destination' }).click();
  const confirm = page.getByRole('dialog', { name: 'Remove Barn hook?' });
  await expect(confirm).toContainText('deletes its address and any signing secret');
  await confirm.getByRole('button', { name: 'Remove destination' }).click();
  await expect(page.getByText('Destination removed')).toBeVisible();
  await expect(barn).toHaveCount(0);
});

test('an ntfy add the recorder does not know asks for an update', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/notifications', { ntfy: false });
  await signIn(page);
  await page.goto('/#/settings/notifications');
  await page.getByRole('button', { name: 'Add destination' }).first().click();
  const dialog = page.getByRole('dialog', { name: 'Add destination' });
  await dialog.getByRole('button', { name: 'ntfy' }).click();
  await dialog.getByLabel('Name').fill('My phone');
  await dialog.getByRole('button', { name: 'Make one up' }).click();
  await expect(dialog.getByLabel('Topic')).toHaveValue(/^torvena-[a-z2-9]{10}$/);
  await dialog.getByRole('button', { name: 'Add destination' }).click();
  await expect(dialog).toContainText('This recorder does not offer ntfy yet. Update the recorder to add an ntfy destination.');
});

test('the daily summary and the recording-stop wait are saved', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/notifications', {
    targets: [{ id: 'target-mail', kind: 'email', name: 'Office', enabled: false, email_address: 'office@example.net' }],
  });
  await signIn(page);
  await page.goto('/#/settings/notifications');
  const summary = page.locator('.card', { has: page.getByRole('heading', { name: 'Daily summary' }) });
  await expect(summary).toContainText('In this recorder’s time zone, the recorder computer’s own time zone (Settings, General).');
  const office = summary.locator('.destination-row', { hasText: 'Office' });
  await expect(office).toContainText('Email. Pictures are placed in the email. Paused under Destinations, so nothing is sent to it.');
  await expect(office.getByRole('button', { name: 'Send now' })).toBeDisabled();

  await summary.getByLabel('Send at').fill('8:00');
  await expect(summary).toContainText('The time must look like 08:00.');
  await summary.getByLabel('Send at').fill('06:45');
  await summary.getByRole('button', { name: 'Save' }).click();
  await expect(page.getByText('Daily summary saved')).toBeVisible();
  await office.getByRole('switch', { name: 'Send the daily summary to Office' }).click();
  await expect(summary).toContainText('Next: ');
  const puts = (await sim.requests('/v1/digest')).filter((r) => r.method === 'PUT').map((r) => r.json);
  expect(puts).toEqual([{ time: '06:45' }, { destinations: ['target-mail'] }]);

  await summary.getByRole('button', { name: 'Preview yesterday' }).click();
  const preview = page.getByRole('dialog', { name: 'Preview of yesterday’s summary' });
  await expect(preview).toContainText('Simulated site, ');
  await expect(preview).toContainText('so the summary has no link to the alerts');
  await preview.getByRole('button', { name: 'Close' }).last().click();

  const stop = page.locator('.card', { has: page.getByRole('heading', { name: 'When recording stops' }) });
  const wait = stop.getByLabel('Wait before alerting (seconds)');
  await wait.fill('29');
  await expect(stop).toContainText('Enter a whole number of seconds from 30 to 3600.');
  await expect(stop.getByRole('button', { name: 'Save' })).toBeDisabled();
  await wait.fill('90');
  await stop.getByRole('button', { name: 'Save' }).click();
  await expect(page.getByText('Saved', { exact: true })).toBeVisible();
  await stop.getByRole('switch', { name: 'Alert when recording stops' }).click();
  await expect(page.getByText('Recording alerts off')).toBeVisible();
  await expect(wait).toBeDisabled();
  const patches = (await sim.requests('/v1/system/settings')).filter((r) => r.method === 'PATCH').map((r) => r.json);
  expect(patches).toEqual([{ recording_gap_threshold_seconds: '90' }, { recording_gap_alerts_enabled: 'false' }]);
});
