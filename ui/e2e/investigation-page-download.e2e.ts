// Building an investigation's download and saving it in Debian's Chromium
// against the simulator: the file is fetched with the session's bearer header,
// never with a token in its address, which the recorder refuses.
import { readFile } from 'node:fs/promises';
import { expect, test } from './support/test';

test('a download is built, followed to ready and saved with the token in the header only', async ({ page, request, sim, signIn }) => {
  const { token } = await signIn(page);
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/#/investigations/case-shed');
  await page.getByRole('button', { name: 'Download', exact: true }).click();
  await expect(page.getByText('Building the download')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Building' })).toBeDisabled();
  await expect(page.getByRole('meter', { name: 'Download progress' })).toHaveAttribute('aria-valuenow', '0');

  await sim.advance('case-exports');
  await expect(page.getByText('50% · Copying the clips')).toBeVisible();
  await sim.advance('case-exports');
  await expect(page.getByText('The download is ready')).toBeVisible();
  const [built] = (await sim.requests('/v1/cases/case-shed/exports')).map((r) => r.json);
  expect(built).toEqual({});

  const digest = page.locator('[title^="SHA-256 of the ZIP: "]');
  await expect(digest).toHaveText(/^[0-9a-f]{12}…$/);

  const saving = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Download ZIP' }).click();
  const download = await saving;
  expect(download.suggestedFilename()).toBe('investigation-case-shed.zip');
  const bytes = await readFile((await download.path())!);
  expect(bytes.subarray(0, 2).toString()).toBe('PK');

  const fetched = (await sim.requests()).filter((r) => r.path.endsWith('/download'));
  expect(fetched).toHaveLength(1);
  expect(fetched[0].query).toEqual([]);
  expect(fetched[0].headers.filter(([name]) => name.toLowerCase() === 'authorization').map(([, value]) => value)).toEqual([`Bearer ${token}`]);

  // The same file asked for with the token in the address is refused.
  const address = fetched[0].path;
  expect((await request.get(`${address}?access_token=${token}`)).status()).toBe(401);
});

test('a failed build says so and offers another try', async ({ page, sim, signIn }) => {
  await signIn(page);
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/#/investigations/case-shed');
  await page.getByRole('button', { name: 'Download', exact: true }).click();
  await expect(page.getByText('Building the download')).toBeVisible();
  await sim.advance('case-exports', { fail: '' });
  await expect(page.getByText('The download could not be built. The recorder gave no reason.')).toBeVisible();
  await page.getByRole('button', { name: 'Try again' }).click();
  await expect(page.getByText('Building the download')).toBeVisible();
  expect((await sim.requests('/v1/cases/case-shed/exports')).filter((r) => r.method === 'POST')).toHaveLength(2);
});
