// Odd answers on the investigation list and page, the kiosk wall and the
// shared clip page (see support/answerWalk.ts).
import type { Page } from '@playwright/test';
import { walkAnswers } from './support/answerWalk';
import { makeLiveMedia } from './live-helpers';
import { expect, test } from './support/test';

test.beforeAll(() => makeLiveMedia());

const shown = (selector: string) => async (page: Page) => {
  await expect(page.locator(selector).first()).toBeVisible();
};

test('odd answers keep the investigations list whole', async ({ page, sim, signIn }) => {
  test.setTimeout(900_000);
  const walked = await walkAnswers(page, sim, signIn, { address: '/#/investigations', ready: shown('[data-section="investigations"]') });
  expect(walked.routes.length).toBeGreaterThan(0);
  expect(walked.faults).toEqual([]);
});

test('odd answers keep an investigation page whole', async ({ page, sim, signIn }) => {
  test.setTimeout(900_000);
  const { token } = await sim.login('admin');
  const list = await page.request.get('/v1/cases', { headers: { authorization: `Bearer ${token}` } });
  const open = ((await list.json()) as { items: { id: string; state: string }[] }).items.find((c) => c.state === 'open')!;
  const walked = await walkAnswers(page, sim, signIn, {
    address: `/#/investigations/${encodeURIComponent(open.id)}`,
    ready: shown('[data-section="investigations"]'),
  });
  expect(walked.routes).toContain(`/v1/cases/${encodeURIComponent(open.id)}`);
  expect(walked.faults).toEqual([]);
});

test('odd answers keep the kiosk wall whole', async ({ page, sim, signIn }) => {
  test.setTimeout(900_000);
  // The wall signs in as its own paired screen: pair it first, then walk what it reads.
  await page.goto('/#/kiosk');
  await expect(page.getByRole('heading', { name: 'Pair this screen' })).toBeVisible();
  const { requests } = await sim.control<{ requests: { code: string }[] }>('GET', '/__sim/pairing');
  const { token } = await sim.login('admin');
  const approved = await page.request.post('/v1/screens/requests/approve', {
    headers: { authorization: `Bearer ${token}` },
    data: { code: requests[0].code, name: 'Hall', camera_ids: ['cam-front', 'cam-garage'] },
  });
  expect(approved.ok()).toBe(true);
  await expect(page.locator('.kiosk-cell[data-camera]').first()).toBeVisible();
  const walked = await walkAnswers(page, sim, async () => {}, {
    address: '/#/kiosk',
    ready: shown('main.kiosk'),
    app: true,
    // The recorder's id is what the screen signs its sign-in with: another id is another recorder, which
    // the screen rightly leaves to be paired again, so the walk could not go on as this screen.
    walks: (path) => !path.startsWith('/v1/screens/pair') && path !== '/v1/system/info',
  });
  expect(walked.routes.length).toBeGreaterThan(0);
  expect(walked.faults).toEqual([]);
});

test('odd answers keep the shared clip page whole', async ({ page, sim, request }) => {
  test.setTimeout(900_000);
  const { token } = await sim.login('admin');
  const made = await request.post('/v1/clips/clip-kept/shares', { headers: { authorization: `Bearer ${token}` }, data: { expires_in: '7d' } });
  expect(made.ok()).toBe(true);
  const url = ((await made.json()) as { url: string }).url;
  const shareToken = url.slice(url.indexOf('#/shared/') + '#/shared/'.length);
  const walked = await walkAnswers(page, sim, async () => {}, {
    address: `/#/shared/${shareToken}`,
    ready: shown('.shared-clip, .shared-clip-centred'),
    app: true,
    walks: () => true,
  });
  expect(walked.routes).toContain(`/v1/media/shared/${shareToken}`);
  expect(walked.faults).toEqual([]);
});
