// The request layer in Debian's Chromium against the recorder simulator, on
// the console's own origin and under its security policy: the core module
// loads, a wrong password is refused, the sign-in works, the cameras are
// listed and an event pushed by the recorder arrives through the event stream.
//
// The console's start-up does not hand its backend to tests, so the request
// layer is bundled by Vite from the same sources and added to the served
// console page as a same-origin module script.
import type { Page } from '@playwright/test';
import { fileURLToPath } from 'node:url';
import { addHarness, buildHarness, removeHarness, serveHarness, type Harness } from './support/harness';
import { expect, test } from './support/test';

const source = (path: string) => fileURLToPath(new URL(`../src/core/${path}`, import.meta.url));
const ENTRY = 'virtual:request-layer';
let harness: Harness | undefined;

test.beforeAll(async () => {
  harness = await buildHarness('/__request-layer/', ENTRY, {
    name: 'request-layer-entry',
    resolveId: (id) => (id === ENTRY ? `\0${ENTRY}` : null),
    load: (id) =>
      id === `\0${ENTRY}`
        ? [
            `import { initCore } from ${JSON.stringify(source('wasm/index.ts'))};`,
            `import { RecorderBackend } from ${JSON.stringify(source('backend.ts'))};`,
            `import { createConsoleApi } from ${JSON.stringify(source('api/index.ts'))};`,
            `import { errorMessage } from ${JSON.stringify(source('errors.ts'))};`,
            `import { setupApi } from ${JSON.stringify(source('api/auth.ts'))};`,
            'window.requestLayer = { initCore, RecorderBackend, createConsoleApi, errorMessage, setupApi };',
          ].join('\n')
        : null,
  });
});

test.afterAll(() => removeHarness(harness));

async function openConsoleWithRequestLayer(page: Page, problems: string[]) {
  page.on('console', (m) => {
    // The refused sign-in (401) and the missing feature (404) are logged by the
    // browser as failed resources; they are provoked on purpose.
    if (m.type() === 'error' && !/Failed to load resource: .* status of (401|404)/.test(m.text())) problems.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(e.message));
  await serveHarness(page, harness!);
  const response = await page.goto('/');
  expect(response?.headers()['content-security-policy']).toContain("script-src 'self' 'wasm-unsafe-eval'");
  await addHarness(page, harness!);
  await page.waitForFunction(() => 'requestLayer' in window);
}

test('the request layer signs in, lists cameras and receives a pushed event', async ({ page, sim }) => {
  const problems: string[] = [];
  await openConsoleWithRequestLayer(page, problems);

  const signIn = await page.evaluate(async () => {
    const { initCore, RecorderBackend, createConsoleApi, errorMessage, setupApi } = (window as any).requestLayer;
    await initCore();
    const backend = new RecorderBackend();
    const refused = await backend.login('admin', 'wrong').then(
      () => 'signed in',
      (e: unknown) => errorMessage(e),
    );
    const status = await setupApi.status(backend);
    const session = await backend.login('admin', 'sim-password');
    const api = createConsoleApi(backend);
    const cameras = await backend.cameras();
    const me = await api.me();
    const alerts = await api.systemAlerts();
    // A feature the recorder lacks answers its empty value.
    const moves = await api.storageMoves();
    // The stored session is what a reload starts from.
    const stored = JSON.parse(localStorage.getItem('torvena.session') ?? 'null');
    (window as any).consoleBackend = backend;
    return { refused, status, session, cameras, permissions: me.permissions.length, alerts, moves, stored };
  });
  expect(signIn.refused).toBe('Incorrect username or password.');
  expect(signIn.status).toEqual({ setup_required: false, paired: false });
  expect(signIn.session).toMatchObject({ username: 'admin', is_admin: true, must_change_password: false });
  expect(signIn.stored).toEqual(signIn.session);
  expect(signIn.cameras).toEqual([
    { id: 'cam-yard', path: 'backyard', label: 'backyard', online: false },
    { id: 'cam-drive', path: 'driveway', label: 'Driveway', online: true },
    { id: 'cam-front', path: 'front_door', label: 'Front door', online: true },
    { id: 'cam-garage', path: 'garage', label: 'Garage', online: true },
    { id: 'cam-heavy', path: 'heavy_cam', label: 'Loading bay', online: true },
    { id: 'cam-vp9', path: 'vp9_cam', label: 'Workshop', online: true },
  ]);
  expect(signIn.permissions).toBeGreaterThan(0);
  expect(signIn.alerts).toMatchObject({ open_count: 2, unacknowledged_count: 1, available: true });
  expect(signIn.moves).toEqual([]);

  // Open the event stream the way the console state does, then let the recorder push an event.
  await page.evaluate(
    () =>
      new Promise<void>((opened, failed) => {
        const backend = (window as any).consoleBackend;
        const stream = new EventSource(backend.eventStreamUrl());
        (window as any).received = [] as string[];
        stream.onmessage = (m) => (window as any).received.push(m.data);
        stream.onopen = () => opened();
        stream.onerror = () => failed(new Error('the event stream did not open'));
      }),
  );
  const { event } = await sim.pushEvent({ camera_id: 'cam-garage', type_id: 'person', label: 'dog' });
  await page.waitForFunction(() => (window as any).received.length > 0);

  const after = await page.evaluate(async () => {
    const backend = (window as any).consoleBackend;
    const latest = await backend.events(null, 5);
    return { message: JSON.parse((window as any).received[0]), latest: latest[0] };
  });
  expect(after.message.id).toBe(event.id);
  expect(after.latest).toMatchObject({ id: event.id, camera_id: 'cam-garage', thing: 'dog' });
  expect(problems).toEqual([]);
});
