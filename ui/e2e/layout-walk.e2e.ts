// Every section, the investigation page, the kiosk wall and the shared clip
// page, seeded with long data (80 chat messages, 10 notes, 3,000-character
// words, 60-character names), at a desktop, a small laptop and a phone size:
// the page never scrolls sideways, the primary controls are inside the
// window, no text is cut off without a way to read it, and a chat shows its
// newest message. A picture of each is kept with the results. Also: drawers
// span the window's height, a section looks the same whichever sections came
// before it, and the investigations list follows the window's width.
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { layoutFaults, newestShown, outOfReach, type LayoutOptions } from './support/layout';
import type { Sim } from './support/sim';
import { expect, installClock, shot, test } from './support/test';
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

/** A timeline's ruler is dragged along: a tick cut at its edge comes into view. */
const TIMELINE_RULER = ['.tl-ruler'];

interface Stop {
  path: string;
  /** Done before the page loads (stored layouts, a paired screen). */
  before?: (page: Page, sim: Sim, request: APIRequestContext) => Promise<void>;
  /** Done once the page shows, to reach the place walked (a camera opened alone, a screen paired). */
  open?: (page: Page, sim: Sim, request: APIRequestContext) => Promise<void>;
  /** What shows once the screen has its data. */
  ready: (page: Page) => Locator;
  /** The controls a person needs without scrolling. */
  controls?: (page: Page, size: Size) => Locator[];
  /** The chat's messages, the newest of which must be in view (null where no chat is shown). */
  chat?: (page: Page, size: Size) => Locator | null;
  options?: LayoutOptions;
}

async function walk(page: Page, sim: Sim, request: APIRequestContext, label: string, stop: Stop): Promise<void> {
  const faults: string[] = [];
  page.on('pageerror', (error) => faults.push(`the page failed: ${error.stack ?? error.message}`));
  for (const size of SIZES) {
    await page.setViewportSize({ width: size.width, height: size.height });
    if (size === SIZES[0]) {
      await page.goto(stop.path);
      await stop.open?.(page, sim, request);
    }
    await expect(stop.ready(page)).toBeVisible();
    await page.evaluate(() => document.fonts.ready);
    await shot(page, `${label}-${size.name}`);
    for (const fault of await layoutFaults(page, { pans: TIMELINE_RULER, ...stop.options })) faults.push(`${size.name}: ${fault}`);
    for (const control of stop.controls?.(page, size) ?? []) {
      const why = await outOfReach(control.first());
      if (why) faults.push(`${size.name}: ${control} is ${why}`);
    }
    const messages = stop.chat?.(page, size);
    if (messages) {
      // A resized log settles on its next frame.
      await expect
        .poll(() => newestShown(messages))
        .toBe(true)
        .catch(() => faults.push(`${size.name}: the newest message is not in view`));
    }
  }
  expect(faults).toEqual([]);
}

const inScreen = (page: Page) => page.locator('main');
const named = (text: string) => (page: Page) => inScreen(page).getByText(text).first();
const button = (page: Page, name: string | RegExp) => page.getByRole('button', { name, exact: typeof name === 'string' });
const PLAY = /^(Play|Pause)( \(Space\))?$/;

const STOPS: [string, Stop][] = [
  [
    'live',
    {
      path: '/#/live',
      ready: (p) => p.locator('.live-tile, .phone-card').first(),
      controls: (p) => [p.locator('.live-tile, .phone-card').first()],
    },
  ],
  [
    'live-camera',
    {
      path: '/#/live',
      before: (page) => startWithLayout(page, ['cam-front', 'cam-garage']),
      open: (page) => button(page, `${LONG_NAME}. Open`).click(),
      ready: (p) => button(p, 'All cameras'),
      controls: (p) => [button(p, 'All cameras'), p.getByRole('img', { name: 'Online' }).first()],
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
      ready: (p) => button(p, PLAY),
      controls: (p) => [button(p, PLAY), p.getByRole('slider', { name: 'Playback position' })],
    },
  ],
  [
    'search',
    {
      path: '/#/search',
      ready: (p) => p.locator('.event-card').first(),
      controls: (p) => [p.getByRole('searchbox', { name: 'Search' }), p.locator('.event-card').first()],
    },
  ],
  ['map', { path: '/#/map', ready: (p) => p.locator('.map-bar'), controls: (p) => [p.getByRole('tab', { name: 'Street map' })] }],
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
      ready: (p) => button(p, LONG_ONE_WORD),
      controls: (p) => [button(p, LONG_ONE_WORD), button(p, 'New investigation')],
    },
  ],
  [
    'investigation',
    {
      path: '/#/investigations/case-shed',
      ready: (p) => p.getByRole('heading', { name: LONG_ONE_WORD }),
      // Wide, the three panes side by side; at 1,099 px and less the player is the first tab, on a phone the folder.
      controls: (p, size) =>
        size.name === 'desktop'
          ? [p.getByRole('textbox', { name: 'Message to the assistant about this investigation' }), button(p, PLAY), button(p, 'Add note')]
          : size.name === 'laptop'
            ? [button(p, PLAY), p.getByRole('slider', { name: 'Playback position' })]
            : [button(p, 'Add note')],
      chat: (p, size) => (size.name === 'desktop' ? p.locator('.investigation-chat .chat-message') : null),
    },
  ],
  ['alerts', { path: '/#/alerts', ready: (p) => p.locator('.alert-row').first(), controls: (p) => [p.locator('.alert-row').first()] }],
  [
    'devices',
    {
      path: '/#/devices',
      ready: named(LONG_NAME),
      controls: (p) => [button(p, 'Add camera'), p.getByRole('row', { name: /Open details$/ }).first()],
    },
  ],
  ['storage', { path: '/#/storage', ready: (p) => p.locator('.disk-row').first(), controls: (p) => [button(p, 'Clean up now')] }],
  ['extensions', { path: '/#/extensions', ready: (p) => p.locator('.card').first(), controls: (p) => [p.locator('.card').first()] }],
  ['users', { path: '/#/users', ready: named(LONG_NAME), controls: (p) => [button(p, 'Add user'), p.getByRole('row').nth(1)] }],
  ['health', { path: '/#/health', ready: (p) => p.locator('.health-tiles').first(), controls: (p) => [p.locator('.health-tile').first()] }],
  [
    'settings',
    {
      path: '/#/settings',
      ready: (p) => p.getByLabel('Site name'),
      controls: (p) => [p.getByLabel('Site name'), button(p, 'Save changes')],
    },
  ],
];

for (const [label, stop] of STOPS) {
  test(`${label} fits its window with long data`, async ({ page, sim, request, signIn }) => {
    await seedLongData(sim, request);
    await signIn(page);
    await stop.before?.(page, sim, request);
    await walk(page, sim, request, label, stop);
  });
}

/** Approves the screen's pairing request for the two cameras with long names. */
async function pairWall(page: Page, sim: Sim, request: APIRequestContext): Promise<void> {
  await expect(page.getByRole('heading', { name: 'Pair this screen' })).toBeVisible();
  const { requests } = await sim.control<{ requests: { code: string }[] }>('GET', '/__sim/pairing');
  const call = await asAdmin(sim, request);
  await call('POST', '/v1/screens/requests/approve', { code: requests[0].code, name: LONG_NAME, camera_ids: ['cam-front', 'cam-garage'] });
}

/** A fresh link to the simulator's kept clip, now with a long name. */
async function sharedPath(sim: Sim, request: APIRequestContext): Promise<string> {
  const call = await asAdmin(sim, request);
  const { url } = (await call('POST', '/v1/clips/clip-kept/shares', { expires_in: '7d' })) as { url: string };
  return url.slice(url.indexOf('#/shared/'));
}

test('the kiosk wall fits its window with long names', async ({ page, sim, request }) => {
  await seedLongData(sim, request);
  await installClock(page);
  await walk(page, sim, request, 'kiosk', {
    path: '/#/kiosk',
    open: async (p) => {
      await pairWall(p, sim, request);
      await p.clock.runFor(3_000);
    },
    ready: (p) => p.locator('.kiosk-cell[data-camera]').first(),
  });
});

test('the shared clip page fits its window with a long name', async ({ page, sim, request }) => {
  await seedLongData(sim, request);
  await walk(page, sim, request, 'shared', {
    path: `/${await sharedPath(sim, request)}`,
    ready: (p) => p.getByRole('heading', { name: LONG_NAME }),
    controls: (p) => [p.getByRole('link', { name: /^Download/ })],
    options: { documentScrolls: true },
  });
});

/** The element's box against the window's: both edges of its height. */
const spansHeight = (element: Locator) =>
  element.evaluate((el) => {
    const box = el.getBoundingClientRect();
    return Math.abs(box.top) <= 1 && Math.abs(box.bottom - window.innerHeight) <= 1;
  });

test('drawers cover the window from top to bottom at every width', async ({ page, signIn }) => {
  await signIn(page);
  await page.setViewportSize({ width: 420, height: 844 });
  await page.goto('/#/assistant');
  await button(page, 'Chats, Memory and Settings').click();
  const drawer = page.locator('.assistant-side.open');
  await expect(drawer.getByRole('button', { name: 'New chat' })).toBeVisible();
  expect(await spansHeight(drawer)).toBe(true);
  expect(await spansHeight(page.locator('.assistant-scrim'))).toBe(true);
  await shot(page, 'assistant-drawer-phone');

  await page.setViewportSize({ width: 1024, height: 768 });
  await page.goto('/#/live');
  await button(page, /^Alerts/).click();
  const alerts = page.getByRole('dialog', { name: 'Alerts' });
  await expect(alerts).toBeVisible();
  expect(await spansHeight(alerts)).toBe(true);
  await page.setViewportSize({ width: 1440, height: 900 });
  await expect.poll(() => spansHeight(alerts)).toBe(true);
});

test('a section looks the same whichever sections were opened before it', async ({ page, sim, request, signIn }) => {
  await seedLongData(sim, request);
  await signIn(page);
  const fresh = async (path: string) => {
    await page.goto(path);
    await page.reload();
  };
  // The shell hides its own names when narrow, not the users' names.
  await page.setViewportSize({ width: 900, height: 700 });
  await fresh('/#/users');
  await expect(page.locator('.users-name', { hasText: LONG_NAME })).toBeVisible();

  // A count beside a filter stays in its place and is not shown as an alert.
  await page.setViewportSize({ width: 1440, height: 900 });
  await fresh('/#/investigations');
  const count = page.getByRole('button', { name: /^Needs review/ }).locator('.count-badge');
  await expect(count).toHaveText('1');
  expect(await count.evaluate((el) => getComputedStyle(el).position)).toBe('static');

  // The user's bubble in an investigation's chat is drawn without the assistant section.
  await fresh('/#/investigations/case-shed');
  const bubble = page.locator('.investigation-chat .bubble').first();
  await expect(bubble).toBeVisible();
  expect(await bubble.evaluate((el) => getComputedStyle(el).borderTopStyle)).toBe('solid');

  // Every section's heading is the kit's, whichever sheet came first.
  const headingSize = async (path: string) => {
    await fresh(path);
    const heading = page.locator('.screen-head h1');
    await expect(heading).toBeVisible();
    return heading.evaluate((el) => getComputedStyle(el).fontSize);
  };
  expect(await headingSize('/#/devices')).toBe(await headingSize('/#/storage'));

});

test('the investigations list follows the window as it is resized', async ({ page, signIn }) => {
  await signIn(page);
  await page.setViewportSize({ width: 1440, height: 900 });
  await page.goto('/#/investigations');
  const held = page.getByText(/^Open investigations hold .* of footage in all$/);
  await expect(held).toBeVisible();
  await page.setViewportSize({ width: 1000, height: 900 });
  await expect(held).toHaveCount(0);
  await page.setViewportSize({ width: 1440, height: 900 });
  await expect(held).toBeVisible();
});
