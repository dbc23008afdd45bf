// The signed-in console's frame in Debian's Chromium against the recorder
// simulator: every section from the navigation, the phone layout at phone
// sizes, and an event pushed by the recorder reaching the console state.
//
// The sign-in gate is not part of this test: a small entry signs in through
// the request layer and renders the console state with the shell. Vite
// bundles it from the same sources; it is added to the served console page
// as a same-origin module script, under the page's security policy.
import type { Page } from '@playwright/test';
import { fileURLToPath } from 'node:url';
import { addHarness, buildHarness, removeHarness, serveHarness, type Harness } from './support/harness';
import { expect, shot, test } from './support/test';

let harness: Harness | undefined;

test.beforeAll(async () => {
  harness = await buildHarness('/__shell/', fileURLToPath(new URL('./fixtures/shell-entry.tsx', import.meta.url)));
});

test.afterAll(() => removeHarness(harness));

async function openConsole(page: Page, problems: string[], hash = '#/live') {
  page.on('console', (m) => {
    // Recording policies and the assistant's inbox are features the simulator lacks (404).
    if (m.type() === 'error' && !/Failed to load resource: .* status of 404/.test(m.text())) problems.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(e.message));
  await serveHarness(page, harness!);
  await page.goto(`/${hash}`);
  await addHarness(page, harness!, true);
  await expect(page.locator('.topbar-title')).toBeVisible();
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

test('every section is reachable from the navigation rail, and the title follows', async ({ page }) => {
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
  // Pressed again if the first press came before the shell listened for keys.
  await expect(async () => {
    await page.keyboard.press('2');
    await expect(page.locator('.topbar-title')).toHaveText('Playback', { timeout: 5_000 });
  }).toPass();
  await shot(page, 'desktop');

  // The theme button stores its choice; a reload keeps it and the section.
  await page.getByRole('button', { name: 'Switch to light theme' }).click();
  await expect(page.locator('html')).toHaveAttribute('data-theme', 'light');
  await page.goto('/#/users');
  await addHarness(page, harness!, true);
  await expect(page.locator('.topbar-title')).toHaveText('Users');
  await expect(page.locator('html')).toHaveAttribute('data-theme', 'light');
  await expect(page.getByRole('button', { name: 'Switch to dark theme' })).toBeVisible();
  await shot(page, 'desktop-light');
  expect(problems).toEqual([]);
});

for (const size of [
  { width: 390, height: 844 },
  { width: 900, height: 450 },
]) {
  test(`the phone layout at ${size.width} x ${size.height} reaches every section through its tabs and the More sheet`, async ({ page }) => {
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
    await shot(page, `phone-${size.width}x${size.height}`);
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

test('an event pushed by the recorder reaches the console state through the event stream', async ({ page, sim }) => {
  const problems: string[] = [];
  await openConsole(page, problems);
  await page.waitForFunction(() => (window.consoleEvents?.length ?? 0) > 0);
  // Push until one arrives: the stream may still be connecting when the first is sent.
  let id = '';
  await expect(async () => {
    const { event, streams } = await sim.pushEvent({ camera_id: 'cam-garage', type_id: 'person', label: 'dog' });
    expect(streams).toBeGreaterThan(0);
    id = event.id;
  }).toPass({ timeout: 10_000 });
  await page.waitForFunction((wanted) => window.consoleEvents?.[0] === wanted, id, { timeout: 10_000 });
  expect(problems).toEqual([]);
});
