// The model library in Debian's Chromium against the recorder simulator: a
// model installed while its download's progress is shown, and a recorder
// whose library is not ready yet.
import { expect, installClock, test } from './support/test';

test('a model is installed and its download followed to the end', async ({ page, sim, signIn }) => {
  await installClock(page);
  await signIn(page, 'admin');
  await page.goto('/#/extensions');
  const faces = page.getByRole('region', { name: 'Face recognition' }).locator('.model-row', { hasText: 'Faces' });
  await expect(faces.getByText('95 MB · from models.example.org · Licence: MIT')).toBeVisible();
  await expect(faces.getByRole('link', { name: 'models.example.org' })).toHaveAttribute('rel', 'noopener noreferrer');
  const voice = page.locator('.model-row', { hasText: 'Built-in voice' });
  await expect(voice.getByText('1 MB · from bundled with the recorder')).toBeVisible();
  await expect(voice.getByRole('link')).toHaveCount(0);
  await expect(page.locator('.model-row', { hasText: 'graphics card' }).getByText('Not available on this recorder.')).toBeVisible();

  await faces.getByRole('button', { name: 'Install Faces' }).click();
  await expect(faces.getByText('Downloading 0 %')).toBeVisible();
  await sim.advance('models');
  await page.clock.runFor(3_000);
  await expect(faces.getByText('Downloading 50 %')).toBeVisible();
  await expect(faces.getByRole('meter', { name: 'Faces: downloaded' })).toHaveAttribute('aria-valuenow', '50');
  await sim.advance('models');
  await page.clock.runFor(3_000);
  await expect(faces.getByText('Installed')).toBeVisible();
  await expect(faces.getByRole('meter')).toHaveCount(0);

  await faces.getByRole('button', { name: 'Remove Faces' }).click();
  const dialog = page.getByRole('dialog', { name: 'Remove Faces?' });
  await expect(dialog).toContainText('Its files are deleted from this recorder. Face recognition stops.');
  await dialog.getByRole('button', { name: 'Remove' }).click();
  await expect(page.getByText('Faces removed')).toBeVisible();
  await expect(faces.getByText('Not installed')).toBeVisible();
  const calls = (await sim.requests()).filter((r) => r.path.startsWith('/v1/models/')).map((r) => `${r.method} ${r.path}`);
  expect(calls).toEqual(['POST /v1/models/faces/install', 'DELETE /v1/models/faces']);
});

test('a model library that is not ready is left out without an error', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/models', { library: 503 });
  await signIn(page, 'admin');
  await page.goto('/#/extensions');
  await expect(page.getByRole('heading', { name: /^Camera bridge / })).toBeVisible();
  await expect(page.getByRole('heading', { name: 'Models' })).toHaveCount(0);
  await expect(page.getByRole('alert')).toHaveCount(0);
});
