// The signed-in console's frame in Debian's Chromium against the recorder
// simulator: every section from the navigation, the phone layout at phone
// sizes, and an event pushed by the recorder reaching the console state.
//
// The sign-in gate is not part of this test: a small entry signs in through
// the request layer and renders the console state with the shell. Vite
// bundles it from the same sources; it is added to the served console page
// as a same-origin module script, under the page's security policy.
import { expect, test, type Page, type TestInfo } from '@playwright/test';
import preact from '@preact/preset-vite';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

const HARNESS = '/__shell/';
let outDir = '';

test.beforeAll(async () => {
  outDir = await mkdtemp(join(tmpdir(), 'shell-'));
  await build({
    configFile: false,
    logLevel: 'warn',
    root: fileURLToPath(new URL('..', import.meta.url)),
    base: HARNESS,
    plugins: [preact({ prerender: { enabled: false } })],
    build: {
      outDir,
      emptyOutDir: true,
      target: 'es2022',
      assetsInlineLimit: 0,
      modulePreload: false,
      rollupOptions: {
        input: fileURLToPath(new URL('./fixtures/shell-entry.tsx', import.meta.url)),
        output: {
          entryFileNames: 'harness.js',
          // One known name for the style sheet, which the test adds to the page itself.
          assetFileNames: (asset) => (asset.names[0]?.endsWith('.css') ? 'harness.css' : '[name]-[hash][extname]'),
          format: 'es',
        },
      },
    },
  });
});

test.afterAll(async () => {
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

const TYPES: Record<string, string> = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };

async function openConsole(page: Page, problems: string[], hash = '#/live') {
  page.on('console', (m) => {
    // Recording policies and the assistant's inbox are features the simulator lacks (404).
    if (m.type() === 'error' && !/Failed to load resource: .* status of 404/.test(m.text())) problems.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(e.message));
  await page.route(`**${HARNESS}**`, async (route) => {
    const name = new URL(route.request().url()).pathname.slice(HARNESS.length);
    const body = await readFile(join(outDir, name)).catch(() => null);
    if (!body) return route.fulfill({ status: 404, body: 'missing' });
    await route.fulfill({ body, contentType: TYPES[extname(name)] ?? 'application/octet-stream' });
  });
  await page.goto(`/${hash}`);
  await page.addStyleTag({ url: `${HARNESS}harness.css` });
  await page.addScriptTag({ url: `${HARNESS}harness.js`, type: 'module' });
  await expect(page.locator('.topbar-title')).toBeVisible();
}

async function keep(page: Page, info: TestInfo, name: string) {
  await page.screenshot({ path: info.outputPath(`${name}.png`) });
}

const RAIL = [
  ['Live', 'live'],
  ['Playback', 'playback'],
  ['Search', 'search'],
  ['Map', 'map'],
  ['Assistant', 'assistant'],
  ['Investigations', 'investigations'],
  ['Devices', 'devices'],
  ['Storage and retention', 'storage'],
  ['Extensions', 'extensions'],
  ['Users', 'users'],
  ['System health', 'health'],
  ['Settings', 'settings'],
] as const;

test('every section is reachable from the navigation rail, and the title follows', async ({ page }, info) => {
  const problems: string[] = [];
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.emulateMedia({ colorScheme: 'dark' });
  await openConsole(page, problems);
  const rail = page.getByRole('navigation', { name: 'Sections' });
  for (const [label, section] of RAIL) {
    await rail.getByRole('button', { name: label, exact: true }).click();
    await expect(page.locator('.topbar-title')).toHaveText(label);
    await expect(rail.getByRole('button', { name: label, exact: true })).toHaveAttribute('aria-current', 'page');
    expect(new URL(page.url()).hash).toBe(`#/${section}`);
    await expect(page).toHaveTitle(`${label} · Simulated site`);
  }
  // The recorder's open alert is counted on the alerts button, which opens the drawer.
  const alerts = rail.getByRole('button', { name: /^Alerts, \d+ unread$/ });
  await alerts.click();
  await expect(alerts).toHaveAttribute('aria-pressed', 'true');
  await page.keyboard.press('2');
  await expect(page.locator('.topbar-title')).toHaveText('Playback');
  await keep(page, info, 'desktop');

  // The theme button stores its choice; a reload keeps it and the section.
  await page.getByRole('button', { name: 'Switch to light theme' }).click();
  await expect(page.locator('html')).toHaveAttribute('data-theme', 'light');
  await page.goto('/#/users');
  await page.addStyleTag({ url: `${HARNESS}harness.css` });
  await page.addScriptTag({ url: `${HARNESS}harness.js`, type: 'module' });
  await expect(page.locator('.topbar-title')).toHaveText('Users');
  await expect(page.locator('html')).toHaveAttribute('data-theme', 'light');
  await expect(page.getByRole('button', { name: 'Switch to dark theme' })).toBeVisible();
  await keep(page, info, 'desktop-light');
  expect(problems).toEqual([]);
});

for (const size of [
  { width: 390, height: 844 },
  { width: 900, height: 450 },
]) {
  test(`the phone layout at ${size.width} x ${size.height} reaches every section through its tabs and the More sheet`, async ({ page }, info) => {
    const problems: string[] = [];
    await page.setViewportSize(size);
    await openConsole(page, problems);
    await expect(page.locator('.app.phone')).toBeVisible();
    await expect(page.locator('.rail')).toHaveCount(0);
    const tabs = page.getByRole('navigation', { name: 'Sections' });
    await tabs.getByRole('button', { name: /^Alerts/ }).click();
    await expect(page.locator('.topbar-title')).toHaveText('Alerts');
    for (const [label, section] of RAIL.filter(([, s]) => s !== 'live' && s !== 'playback' && s !== 'assistant')) {
      await tabs.getByRole('button', { name: 'More' }).click();
      const sheet = page.getByRole('dialog', { name: 'More sections' });
      await sheet.getByRole('button', { name: label, exact: true }).click();
      await expect(sheet).toHaveCount(0);
      await expect(page.locator('.topbar-title')).toHaveText(section === 'storage' ? 'Storage' : label);
    }
    await tabs.getByRole('button', { name: 'More' }).click();
    await expect(page.getByRole('dialog', { name: 'More sections' }).getByText(/^Torvena \d/)).toBeVisible();
    await keep(page, info, `phone-${size.width}x${size.height}`);
    expect(problems).toEqual([]);
  });
}

test('at 900 x 600 the desktop layout applies, and shrinking the window switches to the phone layout', async ({ page }) => {
  const problems: string[] = [];
  await page.setViewportSize({ width: 900, height: 600 });
  await openConsole(page, problems);
  await expect(page.locator('.rail')).toBeVisible();
  await page.setViewportSize({ width: 700, height: 600 });
  await expect(page.locator('.app.phone .tabbar')).toBeVisible();
  await expect(page.locator('.rail')).toHaveCount(0);
  expect(problems).toEqual([]);
});

test('an event pushed by the recorder reaches the console state through the event stream', async ({ page, request }) => {
  const problems: string[] = [];
  await openConsole(page, problems);
  await page.waitForFunction(() => (window.consoleEvents?.length ?? 0) > 0);
  // Push until one arrives: the stream may still be connecting when the first is sent.
  let id = '';
  await expect(async () => {
    const pushed = await request.post('/__sim/events', { data: { camera_id: 'cam-garage', type_id: 'person', label: 'dog' } });
    const { event, streams } = await pushed.json();
    expect(streams).toBeGreaterThan(0);
    id = event.id;
  }).toPass({ timeout: 10_000 });
  await page.waitForFunction((wanted) => window.consoleEvents?.[0] === wanted, id, { timeout: 10_000 });
  expect(problems).toEqual([]);
});
