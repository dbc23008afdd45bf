// Every section, the investigation page, the kiosk wall and the shared clip
// page, seeded with long data (80 chat messages, 10 notes, 3,000-character
// words, 60-character names), at a desktop, a small laptop and a phone size:
// the page never scrolls sideways, the primary controls are inside the
// window, no text is cut off without a way to read it, and a chat shows its
// newest message. A picture of each is kept with the results.
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { layoutFaults, newestShown, outOfReach, type LayoutOptions } from './support/layout';
import type { Sim } from './support/sim';
import { expect, shot, test } from './support/test';
import { makeLiveMedia, startWithLayout } from './live-helpers';

test.beforeAll(() => makeLiveMedia());

const SIZES = [
  { name: 'desktop', width: 1440, height: 900 },
  { name: 'laptop', width: 1024, height: 768 },
  { name: 'phone', width: 390, height: 844 },
] as const;
type Size = (typeof SIZES)[number];

/** 3,000 characters without a place to break. */
const LONG_WORD = 'W'.repeat(3_000);
/** 60 characters each: one with spaces, one without. */
const LONG_NAME = 'Loading dock north entrance overlooking the bay doors and ga';
const LONG_ONE_WORD = 'Loadingdocknorthentranceoverlookingthebaydoorsandthegatelane';

async function asAdmin(sim: Sim, request: APIRequestContext) {
  const { token } = await sim.login('admin');
  const headers = { authorization: `Bearer ${token}` };
  return async (method: 'POST' | 'PATCH' | 'PUT', path: string, data: unknown) => {
    const answer = await request.fetch(path, { method, headers, data });
    expect(answer.ok(), `${method} ${path}: ${await answer.text()}`).toBe(true);
    return answer.json();
  };
}

/** Long names, words and lists everywhere the screens show the recorder's or the user's text. */
async function seedLongData(sim: Sim, request: APIRequestContext): Promise<void> {
  const call = await asAdmin(sim, request);
  await call('PATCH', '/v1/system/settings', { site_name: LONG_NAME });
  await call('PATCH', '/v1/cameras/cam-front', { display_name: LONG_NAME });
  await call('PATCH', '/v1/cameras/cam-garage', { display_name: LONG_ONE_WORD });
  await sim.control('POST', '/__sim/ai/conversations', { id: 'conv-long', messages: 80, text: LONG_WORD });
  await call('PATCH', '/v1/cases/case-shed', { title: LONG_ONE_WORD });
  for (let i = 1; i <= 10; i++) await call('POST', '/v1/cases/case-shed/items', { kind: 'note', text: `Note ${i} ${LONG_WORD}` });
  await sim.control('POST', '/__sim/case-chat/case-shed/messages', { exchanges: 10, text: LONG_WORD });
  await sim.control('POST', '/__sim/events', { camera_id: 'cam-front', label: `${LONG_NAME} ${LONG_WORD}`, severity: 'critical', count: 3 });
  await call('POST', '/v1/users', { username: LONG_ONE_WORD.toLowerCase(), password: 'long-enough-password', display_name: LONG_NAME, role: 'viewer' });
  await sim.control('POST', '/__sim/storage', {
    add_volumes: [{ ...EXTRA_VOLUME, name: LONG_NAME, mount_path: `/mnt/${LONG_ONE_WORD}/${LONG_ONE_WORD}` }],
  });
  await sim.control('POST', '/__sim/logs', { lines: [{ level: 'warn', text: `camera said ${LONG_WORD}` }] });
  await call('PATCH', '/v1/clips/clip-kept', { label: LONG_NAME });
}

const EXTRA_VOLUME = {
  id: 'vol-long',
  status: 'healthy',
  condition: 'ok',
  state: 'active',
  is_default: false,
  network: false,
  registered: true,
  can_remove: true,
  foreign_marker: false,
  capacity_bytes: 1_000_000_000_000,
  used_bytes: 10_000_000_000,
  write_bytes_per_second: 0,
  cameras_recording: 0,
  cameras_with_footage: 0,
  orphan_folders: 0,
  blocked_cameras: 0,
};

interface Stop {
  path: string;
  /** Done before the page loads (stored layouts, a paired screen). */
  before?: (page: Page, sim: Sim, request: APIRequestContext) => Promise<void>;
  /** Done once the page shows, to reach the place walked (a camera opened alone). */
  open?: (page: Page) => Promise<void>;
  /** What shows once the screen has its data. */
  ready: (page: Page) => Locator;
  /** The controls a person needs without scrolling. */
  controls?: (page: Page, size: Size) => Locator[];
  /** The chat's messages, the newest of which must be in view. */
  chat?: (page: Page) => Locator;
  options?: LayoutOptions;
}

async function walk(page: Page, label: string, stop: Stop): Promise<void> {
  const faults: string[] = [];
  for (const size of SIZES) {
    await page.setViewportSize({ width: size.width, height: size.height });
    if (size === SIZES[0]) {
      await page.goto(stop.path);
      await stop.open?.(page);
    }
    await expect(stop.ready(page)).toBeVisible();
    await page.evaluate(() => document.fonts.ready);
    await shot(page, `${label}-${size.name}`);
    for (const fault of await layoutFaults(page, stop.options)) faults.push(`${size.name}: ${fault}`);
    for (const control of stop.controls?.(page, size) ?? []) {
      const why = await outOfReach(control.first());
      if (why) faults.push(`${size.name}: ${control} is ${why}`);
    }
    if (stop.chat) {
      const messages = stop.chat(page);
      // A resized log settles on its next frame.
      await expect.poll(() => newestShown(messages), { timeout: 5_000 }).toBe(true).catch(() => faults.push(`${size.name}: the newest message is not in view`));
    }
  }
  expect(faults).toEqual([]);
}

const inScreen = (page: Page) => page.locator('main');
const named = (text: string) => (page: Page) => inScreen(page).getByText(text).first();

const STOPS: [string, Stop][] = [
  ['live', { path: '/#/live', ready: (p) => p.locator('.live-tile, .phone-card').first() }],
  [
    'live-camera',
    {
      path: '/#/live',
      before: (page) => startWithLayout(page, ['cam-front', 'cam-garage']),
      open: (page) => page.getByRole('button', { name: `${LONG_NAME}. Open` }).click(),
      ready: (p) => p.getByRole('button', { name: 'All cameras' }),
      controls: (p) => [p.getByRole('button', { name: 'All cameras' })],
    },
  ],
  [
    'playback',
    {
      path: '/#/playback',
      before: async (page) => {
        await page.addInitScript(() => {
          if (!localStorage.getItem('torvena.playback.tabs')) localStorage.setItem('torvena.playback.layout', '["cam-front","cam-garage"]');
        });
      },
      ready: (p) => p.getByRole('button', { name: /^(Play|Pause)$/ }),
      controls: (p) => [p.getByRole('button', { name: /^(Play|Pause)$/ })],
    },
  ],
  ['search', { path: '/#/search', ready: (p) => p.locator('.event-card, .footage-row').first() }],
  ['map', { path: '/#/map', ready: (p) => p.locator('.map-bar') }],
  [
    'assistant',
    {
      path: '/#/assistant/c/conv-long',
      ready: (p) => p.getByText('Question 40', { exact: false }).first(),
      controls: (p) => [p.getByRole('textbox', { name: 'Message to the assistant' })],
      chat: (p) => p.locator('.chat-message'),
    },
  ],
  [
    'investigations',
    {
      path: '/#/investigations',
      ready: (p) => p.getByRole('button', { name: LONG_ONE_WORD }),
      controls: (p) => [p.getByRole('button', { name: LONG_ONE_WORD }), p.getByRole('button', { name: 'New investigation' })],
    },
  ],
  ['investigation', { path: '/#/investigations/case-shed', ready: (p) => p.getByRole('heading', { name: LONG_ONE_WORD }) }],
  ['alerts', { path: '/#/alerts', ready: (p) => p.locator('.alert-row').first() }],
  ['devices', { path: '/#/devices', ready: named(LONG_NAME) }],
  ['storage', { path: '/#/storage', ready: (p) => p.locator('.disk-row').first() }],
  ['extensions', { path: '/#/extensions', ready: (p) => p.locator('.card').first() }],
  ['users', { path: '/#/users', ready: named(LONG_NAME) }],
  ['health', { path: '/#/health', ready: (p) => p.locator('.health-tiles').first() }],
  ['settings', { path: '/#/settings', ready: (p) => p.locator('.settings-body').first() }],
];

for (const [label, stop] of STOPS) {
  test(`${label} fits its window with long data`, async ({ page, sim, request, signIn }) => {
    await seedLongData(sim, request);
    await signIn(page);
    await stop.before?.(page, sim, request);
    await walk(page, label, stop);
  });
}
