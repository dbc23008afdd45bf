// The recorded-playback benchmark runs in Playwright beside the browser tests'
// help, but never with them: `npx playwright test -c ../bench/playback.config.ts` from ui/.
import { fileURLToPath } from 'node:url';
import { defineConfig } from '@playwright/test';
import base from '../ui/playwright.config';

export default defineConfig({
  ...base,
  testDir: '.',
  // The base's set-up path is relative to ui/; named from here it is found from either.
  globalSetup: fileURLToPath(new URL('../ui/e2e/support/global-setup.ts', import.meta.url)),
  testMatch: /playback\.bench\.ts$/,
  workers: 1,
  timeout: 600_000,
  reporter: [['list']],
  outputDir: '../build/bench-results',
});
