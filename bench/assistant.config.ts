// The assistant chat benchmark runs in Playwright beside the browser tests'
// help, but never with them: `npx playwright test -c ../bench/assistant.config.ts` from ui/.
import { defineConfig } from '@playwright/test';
import base from '../ui/playwright.config';

export default defineConfig({
  ...base,
  testDir: '.',
  testMatch: /assistant\.bench\.ts$/,
  workers: 1,
  timeout: 600_000,
  reporter: [['list']],
  outputDir: '../build/bench-results',
});
