// Floor plans against the simulator: a large noisy photo is shrunk under the
// picture limit and stored before the plan is listed, cameras are placed on
// it, and a plan that would take the preferences over their budget writes
// nothing at all.
import { execFileSync } from 'node:child_process';
import { storedPrefs, storePrefs } from './support/map';
import { expect, shot, test } from './support/test';

/** A PNG made by ffmpeg for this test: `noise` gives random pixels, which compress worst. */
function picture(name: string, size: string, noise: boolean): string {
  const path = test.info().outputPath(name);
  const source = noise ? `nullsrc=s=${size},geq=random(1)*255:random(2)*255:random(3)*255` : `testsrc=s=${size}`;
  execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-f', 'lavfi', '-i', source, '-frames:v', '1', path]);
  return path;
}

test('a 4000 × 3000 noise picture is shrunk under the limit and the new plan takes cameras', async ({ page, sim, signIn }) => {
  const file = picture('noise_floor-plan.png', '4000x3000', true);
  const { token } = await signIn(page);
  await page.goto('/#/map');
  await page.getByRole('button', { name: 'Add floor plan' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add floor plan' });
  await dialog.getByLabel('Image').setInputFiles(file);
  const caption = dialog.locator('figcaption');
  await expect(caption).toHaveText(/^\d+ × \d+ · [\d,]+ KB$/, { timeout: 60_000 });
  await expect(dialog.getByLabel('Name')).toHaveValue('noise floor plan');
  const [width, height] = (await caption.innerText()).match(/\d+/g)!.map(Number);
  expect(width).toBeLessThanOrEqual(1600);
  expect(width / height).toBeCloseTo(4 / 3, 2);
  await dialog.getByRole('button', { name: 'Add floor plan' }).click();
  await expect(page.getByText('Floor plan added')).toBeVisible();
  await expect(page.getByRole('tab', { name: 'noise floor plan' })).toHaveAttribute('aria-selected', 'true');

  const prefs = await storedPrefs(page, sim, token);
  const [plan] = prefs.map_plans as { id: string; name: string; places: object }[];
  expect(plan).toMatchObject({ name: 'noise floor plan', places: {} });
  const image = prefs[`map_plan_image_${plan.id}`] as string;
  expect(image.startsWith('data:image/jpeg')).toBe(true);
  expect(image.length).toBeLessThanOrEqual(700_000);

  // A camera chosen in the panel is placed where the plan is clicked.
  await page.locator('.map-bar').getByRole('button', { name: 'Edit placement' }).click();
  await page.getByTitle('Place Garage').click();
  await expect(page.getByText('Click the plan to place Garage')).toBeVisible();
  await page.getByTestId('floor-plan').click();
  await expect(page.getByRole('button', { name: 'Garage, Online' })).toBeVisible();
  await expect
    .poll(async () => ((await storedPrefs(page, sim, token)).map_plans as { places: object }[])[0].places)
    .toEqual({ 'cam-garage': [expect.closeTo(0.5, 2), expect.closeTo(0.5, 2)] });
  await shot(page, 'map-plan-placed');
});

test('a plan that would take the preferences over their budget writes nothing', async ({ page, sim, signIn }) => {
  const file = picture('small.png', '320x240', false);
  const { token } = await signIn(page);
  await storePrefs(page, sim, token, { notes: 'n'.repeat(7_990_000) });
  await sim.control('DELETE', '/__sim/requests');
  await page.goto('/#/map');
  await page.getByRole('button', { name: 'Add floor plan' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add floor plan' });
  await dialog.getByLabel('Image').setInputFiles(file);
  await expect(dialog.locator('figcaption')).toHaveText(/^320 × 240 · /, { timeout: 60_000 });
  await dialog.getByRole('button', { name: 'Add floor plan' }).click();
  await expect(dialog.getByText('There is no room for another floor plan. Delete one you no longer need, then add this one.')).toBeVisible();
  expect((await sim.requests('/v1/me/prefs')).filter((r) => r.method === 'PUT')).toEqual([]);
  expect(Object.keys(await storedPrefs(page, sim, token))).toEqual(['notes']);
});

test('plans are renamed and deleted, and a plan whose picture is lost says so', async ({ page, sim, signIn }) => {
  const jpeg = execFileSync('ffmpeg', ['-loglevel', 'error', '-f', 'lavfi', '-i', 'testsrc=s=160x120', '-frames:v', '1', '-f', 'mjpeg', '-']);
  const { token } = await signIn(page);
  await storePrefs(page, sim, token, {
    map_plans: [
      { id: 'fp_a', name: 'Ground floor', places: { 'cam-front': [0.5, 0.5] } },
      { id: 'fp_b', name: 'Loft', places: {} },
    ],
    map_plan_image_fp_a: `data:image/jpeg;base64,${jpeg.toString('base64')}`,
  });
  await page.goto('/#/map');
  await page.getByRole('tab', { name: 'Loft' }).click();
  await expect(page.getByText('The image for this floor plan is missing')).toBeVisible();
  await page.getByRole('tab', { name: 'Ground floor' }).click();
  await expect(page.getByRole('button', { name: 'Front door, Online' })).toBeVisible();

  await page.getByRole('button', { name: 'Actions for Ground floor' }).click();
  await page.getByRole('menuitem', { name: 'Rename' }).click();
  const rename = page.getByRole('dialog', { name: 'Rename floor plan' });
  await rename.getByLabel('Name').fill(' loft ');
  await rename.getByRole('button', { name: 'Save changes' }).click();
  await expect(rename.getByText('Another floor plan already has this name.')).toBeVisible();
  await rename.getByLabel('Name').fill('Basement');
  await rename.getByRole('button', { name: 'Save changes' }).click();
  await expect(page.getByText('Floor plan renamed')).toBeVisible();

  // The picture's removal fails once: the confirmation shows it and nothing changes.
  await sim.script({ path: '/v1/me/prefs', method: 'PUT', status: 500, json: { error: 'the disk is full' }, times: 1 });
  await page.getByRole('button', { name: 'Actions for Basement' }).click();
  await page.getByRole('menuitem', { name: 'Delete floor plan' }).click();
  const confirm = page.getByRole('dialog', { name: 'Delete floor plan' });
  await expect(confirm).toContainText(
    'The floor plan “Basement” and its image will be deleted, along with where cameras are placed on it. Cameras and recordings are not affected. This cannot be undone.',
  );
  await confirm.getByRole('button', { name: 'Delete floor plan' }).click();
  await expect(confirm.getByRole('alert')).toBeVisible();
  await expect(page.getByRole('tab', { name: 'Basement' })).toBeVisible();
  await confirm.getByRole('button', { name: 'Delete floor plan' }).click();
  await expect(page.getByText('Floor plan deleted')).toBeVisible();
  await expect(page.getByRole('tab', { name: 'Street map' })).toHaveAttribute('aria-selected', 'true');
  // The picture was written as null, which removes it from the stored preferences.
  await expect
    .poll(async () => {
      const prefs = await storedPrefs(page, sim, token);
      return [prefs.map_plans, 'map_plan_image_fp_a' in prefs];
    })
    .toEqual([[{ id: 'fp_b', name: 'Loft', places: {} }], false]);
});
