import { defineConfig } from '@playwright/test';

const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  // No UDP candidates for WebRTC outside a private network namespace (the live tests that need them set their own flags).
  '--force-webrtc-ip-handling-policy=disable_non_proxied_udp',
];

// Each worker starts a recorder simulator of its own and sets `baseURL` to
// it (e2e/support/test.ts); every test starts from the simulator's fixtures.
export default defineConfig({
  testDir: './e2e',
  testMatch: /.*\.e2e\.ts$/,
  globalSetup: './e2e/support/global-setup.ts',
  fullyParallel: true,
  // Limits for a machine busy with other work, not speed goals: a verdict must not depend on how fast it is today.
  timeout: 180_000,
  expect: { timeout: 20_000 },
  workers: 4,
  forbidOnly: !!process.env.CI,
  retries: 0,
  reporter: [['list'], ['./e2e/plain-reporter.ts']],
  outputDir: '../build/e2e-results',
  use: {
    ignoreHTTPSErrors: true,
    headless: true,
    // A zone with daylight saving, so that times across a change are tested as users see them.
    timezoneId: 'Europe/Berlin',
    locale: 'en-US',
    screenshot: 'only-on-failure',
    launchOptions: { executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium', args: CHROMIUM_ARGS },
  },
  projects: [{ name: 'debian-chromium', use: { browserName: 'chromium' } }],
});
