// The people the assistant knows, in Debian's Chromium against the recorder
// simulator: a picture too large is refused before anything is sent while a
// small one lands with its face on file, a file that only looks like a
// picture says it could not be loaded, and a person the assistant noticed by
// itself is merged into the one it really is.
import { execFileSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { expect, test } from './support/test';

/** A PNG made by ffmpeg for this test; random pixels barely compress, so a large one stays large. */
function picture(name: string, size: string, noise: boolean): string {
  const path = test.info().outputPath(name);
  const source = noise ? `nullsrc=s=${size},geq=random(1)*255:random(2)*255:random(3)*255` : `testsrc=s=${size}`;
  execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-f', 'lavfi', '-i', source, '-frames:v', '1', path]);
  return path;
}

const PICTURES = '/v1/ai/memory/profiles/p-ann/pictures';

test('a 12 MB PNG is refused without a request, and a small one is added with its face on file', async ({ page, sim, signIn }) => {
  const large = picture('large.png', '2300x2300', true);
  expect(statSync(large).size).toBeGreaterThan(10_485_760);
  await signIn(page, 'admin');
  await page.goto('/#/assistant/memory');
  const ann = page.getByRole('region', { name: 'Ann', exact: true });
  await expect(ann.getByText('No picture yet, so not recognised by face')).toBeVisible();
  await expect(page.getByText(/^Face recognition is on\. When a person is detected/)).toBeVisible();

  await ann.getByTestId('picture-chooser-p-ann').setInputFiles(large);
  await expect(page.getByText('The picture is too large. Use one under 10 MB.')).toBeVisible();
  expect(await sim.requests(PICTURES)).toEqual([]);

  await ann.getByTestId('picture-chooser-p-ann').setInputFiles(picture('small.png', '320x240', false));
  await expect(page.getByText("Picture added. Ann's face is on file.")).toBeVisible();
  await expect(ann.getByText('1 picture, 1 face on file')).toBeVisible();
  await expect(ann.getByText('Face on file', { exact: true })).toBeVisible();
  await expect(ann.getByRole('img', { name: /^Ann, picture added / })).toBeVisible();
  const sent = await sim.requests(PICTURES);
  expect(sent.map((r) => r.method)).toEqual(['POST']);
});

test('a person the assistant noticed is merged into Ann, who keeps the sightings', async ({ page, sim, signIn }) => {
  await sim.control('POST', '/__sim/memory', {
    profiles: [{ id: 'p-seen', kind: 'person', name: 'Visitor 3', trust: 'suggested', seen_count: 4, seen_days: 2, pictures: [] }],
  });
  await signIn(page, 'admin');
  await page.goto('/#/assistant/memory');
  await expect(page.getByRole('tab', { name: /People/ })).toContainText('2');
  const noticed = page.getByRole('region', { name: 'Noticed by the assistant' });
  const visitor = noticed.getByRole('region', { name: 'Visitor 3', exact: true });
  await expect(visitor.getByText('Not confirmed')).toBeVisible();
  await expect(visitor.getByText('Seen 4 times on 2 days')).toBeVisible();

  await visitor.getByRole('button', { name: 'Merge into…' }).click();
  const dialog = page.getByRole('dialog', { name: 'Merge Visitor 3 into…' });
  await dialog.getByLabel('The person this really is').selectOption({ label: 'Ann' });
  await expect(dialog.getByText("Visitor 3's pictures and sightings move to Ann, as many pictures as there is room for.", { exact: false })).toBeVisible();
  await dialog.getByRole('button', { name: 'Merge' }).click();
  await expect(page.getByText('Visitor 3 merged into Ann')).toBeVisible();

  await expect(noticed).toHaveCount(0);
  await expect(page.getByRole('region', { name: 'Ann', exact: true }).getByText('Seen 4 times on 2 days')).toBeVisible();
  const [merge] = await sim.requests('/v1/ai/memory/profiles/p-ann/merge');
  expect(merge.json).toEqual({ other_id: 'p-seen' });
});

test('a .png that is not a picture is added, and shown as a picture that could not be loaded', async ({ page, signIn }) => {
  await signIn(page, 'admin');
  await page.goto('/#/assistant/memory');
  const ann = page.getByRole('region', { name: 'Ann', exact: true });
  await ann.getByTestId('picture-chooser-p-ann').setInputFiles({ name: 'notes.png', mimeType: 'image/png', buffer: Buffer.from('these are notes, not a picture') });
  await expect(page.getByText(/^Picture added/)).toBeVisible();
  await expect(ann.getByText('Could not be loaded')).toBeVisible();
  await expect(ann.getByRole('img', { name: /^Ann, picture added / })).toHaveCount(0);
});
