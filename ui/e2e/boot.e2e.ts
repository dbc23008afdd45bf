// The page's start in Debian's Chromium: the wall screen and the shared-clip
// page load their own parts, the failure screens, the stored theme, and the
// main window's case, where every recorder path answers the page itself.
import { readFile } from 'node:fs/promises';
import type { Page } from '@playwright/test';
import { expect, shot, test } from './support/test';

const TOKEN = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123-_9';

function loadedAssets(page: Page): string[] {
  const names: string[] = [];
  page.on('response', (r) => {
    const path = new URL(r.url()).pathname;
    if (path.startsWith('/assets/')) names.push(path.slice('/assets/'.length));
  });
  return names;
}

test('the wall screen loads its own part, and leaving its address reloads into the console', async ({ page }) => {
  const assets = loadedAssets(page);
  await page.goto('/#kiosk/x');
  await expect(page.getByRole('main', { name: 'Wall screen' })).toBeVisible();
  expect(assets.filter((name) => name.startsWith('Kiosk-')).map((name) => name.split('.').pop()).sort()).toEqual(['css', 'js']);
  expect(assets.some((name) => name.endsWith('.wasm'))).toBe(true);

  const reloaded = page.waitForEvent('load');
  await page.evaluate(() => (location.hash = '#/live'));
  await reloaded;
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
});

test('a shared-clip address loads its page without the core module; a token of another length starts the console', async ({ page }) => {
  const assets = loadedAssets(page);
  await page.goto(`/#/shared/${TOKEN}`);
  await expect(page.getByRole('main', { name: 'Shared clip' })).toBeVisible();
  await expect(page.locator('meta[name="referrer"]')).toHaveAttribute('content', 'no-referrer');
  expect(assets.some((name) => name.startsWith('SharedClip-'))).toBe(true);
  expect(assets.some((name) => name.endsWith('.wasm'))).toBe(false);

  for (const token of [TOKEN.slice(1), `${TOKEN}x`]) {
    await page.goto('/');
    await page.goto(`/#/shared/${token}`);
    await page.reload();
    await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
  }
});

test.describe('failure screens', () => {
  const quiet = (page: Page) => page.on('console', () => {});

  test('a core module that cannot load stops the console', async ({ page }) => {
    quiet(page);
    await page.route('**/assets/*.wasm', (route) => route.abort());
    await page.goto('/');
    await expect(page.getByRole('heading', { name: 'Torvena could not start' })).toBeVisible();
    await expect(
      page.getByText('This browser could not load the application core (WebAssembly). Reload the page, or try a current browser.'),
    ).toBeVisible();
    await shot(page, 'could-not-start');
  });

  test('a shared-clip part that cannot load says so', async ({ page }) => {
    quiet(page);
    await page.route('**/assets/SharedClip-*.js', (route) => route.abort());
    await page.goto(`/#/shared/${TOKEN}`);
    await expect(page.getByRole('heading', { name: 'This page could not load' })).toBeVisible();
    await expect(page.getByText('Check your connection and reload the page.')).toBeVisible();
  });
});

test('the stored theme is applied at start', async ({ page }) => {
  await page.addInitScript(() => localStorage.setItem('torvena.theme', 'light'));
  await page.goto('/');
  await expect(page.locator('html')).toHaveAttribute('data-theme', 'light');
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
});

test('a recorder that still needs set-up gets the first-run set-up, unless it is paired', async ({ page, sim }) => {
  await sim.setup({ setup_required: true, paired: false });
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'Set up this recorder' })).toBeVisible();
  await sim.setup({ paired: true });
  await page.reload();
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
});

test("in the manager's main window, where recorder paths answer the page, the sign-in screen shows its brand band", async ({ page }) => {
  const indexHtml = await readFile(new URL('../../ui-dist/index.html', import.meta.url));
  await page.route('**/v1/**', (route) => route.fulfill({ contentType: 'text/html', body: indexHtml }));
  await page.setViewportSize({ width: 900, height: 600 });
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Sign in with Torvena' })).toHaveCount(0);

  const band = page.locator('.signin-band');
  await expect(band).toHaveCSS('background-color', 'rgb(29, 78, 216)');
  const box = (await band.boundingBox())!;
  expect(box.width * box.height).toBeGreaterThan(20_000);
  await shot(page, 'main-window');
});
