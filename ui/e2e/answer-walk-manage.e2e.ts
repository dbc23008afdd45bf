// Odd answers on the managing sections (see support/answerWalk.ts).
import type { Page } from '@playwright/test';
import { SHELL_ROUTES, walkPlaces, type WalkPlace } from './support/answerWalk';
import { expect } from './support/test';

// The screen's own region, not the top bar's title of the same name.
const heading = (name: string) => async (page: Page) => {
  await expect(page.getByRole('region', { name, exact: true }).getByRole('heading', { name, exact: true })).toBeVisible();
};

const PLACES: [string, WalkPlace, number][] = [
  [
    'devices',
    { address: '/#/devices', ready: heading('Devices'), walks: (path) => /^\/v1\/cameras(\/[^/]+\/(health|capabilities|streams|upkeep))?$/.test(path) },
    1,
  ],
  ['storage', { address: '/#/storage', ready: heading('Storage and retention') }, 2],
  ['extensions', { address: '/#/extensions', ready: heading('Extensions') }, 1],
  [
    'users and the audit log',
    {
      address: '/#/users',
      ready: heading('Users'),
      also: async (page) => {
        await page.getByRole('tab', { name: 'Audit log' }).click();
      },
    },
    1,
  ],
  [
    'health',
    {
      address: '/#/health',
      ready: heading('System health'),
      // The reasons notice reads the recorder's overall state and each camera's recording cause.
      walks: (path) => /^\/v1\/(health|cameras\/[^/]+\/health)$/.test(path) || !SHELL_ROUTES.some((r) => r.test(path)),
    },
    2,
  ],
];

walkPlaces(PLACES);
