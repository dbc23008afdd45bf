// The simulator's routes as a recorder answers them: the table in its README
// is the table it serves, each route checks what a recorder checks, and the
// answers that once hid console faults (a camera's rule not kept, a log
// cursor that never moved, a link past its end still working) are right.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { APIRequestContext } from '@playwright/test';
import { expect, test, type Account } from './support/test';
import type { Sim } from './support/sim';

const README = fileURLToPath(new URL('../../tools/recorder-sim/README.md', import.meta.url));

/** Requests as one of the simulator's accounts. */
async function as(sim: Sim, request: APIRequestContext, who: Account) {
  const headers = { authorization: `Bearer ${(await sim.login(who)).token}` };
  return {
    get: (path: string) => request.get(path, { headers }),
    post: (path: string, data?: unknown) => request.post(path, { headers, data: data ?? {} }),
    put: (path: string, data: unknown) => request.put(path, { headers, data }),
    patch: (path: string, data: unknown) => request.patch(path, { headers, data }),
    upload: (path: string, body: Buffer) => request.post(path, { headers: { ...headers, 'content-type': 'application/octet-stream' }, data: body }),
  };
}

test('the README lists every route with the permission it needs, and POST /__sim/health reaches its handler', async ({ sim, request }) => {
  const routes = await sim.control<{ method: string; path: string; needs: string }[]>('GET', '/__sim/routes');
  const documented: Record<string, string> = {};
  for (const [, route, needs] of readFileSync(README, 'utf8').matchAll(/^\| `((?:GET|POST|PUT|PATCH|DELETE) \/(?!__sim)[^`]*)` \| ([^|]+) \|/gm))
    documented[route] = needs.trim().replace(/^`|`$/g, '').replace(/^a session$/, 'session');
  expect(documented).toEqual(Object.fromEntries(routes.map((r) => [`${r.method} ${r.path}`, r.needs])));

  const moved = await sim.control<{ history_gap: unknown }>('POST', '/__sim/health', { history_gap: null });
  expect(moved.history_gap).toBeNull();
  expect(await (await request.get('/__sim/health')).json()).toMatchObject({ ok: true });
});

test("a camera's PATCH keeps its recording rule with its name; probe and stats answer", async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  const answer = await admin.patch('/v1/cameras/cam-yard', { recording_policy_id: 'pol-continuous', display_name: 'Yard' });
  expect(await answer.json()).toMatchObject({ recording_policy_id: 'pol-continuous', display_name: 'Yard' });
  const cameras = (await (await admin.get('/v1/cameras')).json()).items as { id: string; recording_policy_id: string | null }[];
  expect(cameras.find((c) => c.id === 'cam-yard')?.recording_policy_id).toBe('pol-continuous');
  expect((await admin.patch('/v1/cameras/cam-yard', { recording_policy_id: 'pol-none' })).status()).toBe(400);

  expect(await (await admin.post('/v1/cameras/cam-front/probe')).json()).toMatchObject({ camera_id: 'cam-front', selected_profile_token: 'main' });
  expect((await admin.post('/v1/cameras/cam-yard/probe')).status()).toBe(502);
  const first = (await (await admin.get('/v1/cameras/cam-heavy/stats')).json()).bytes_received as number;
  await expect.poll(async () => (await (await admin.get('/v1/cameras/cam-heavy/stats')).json()).bytes_received).toBeGreaterThan(first);
});

test('a limited user is refused what a recorder refuses it, and sees only its cameras', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  const limited = await as(sim, request, 'limited');
  const week = `from=${new Date(Date.now() - 7 * 86_400_000).toISOString()}&to=${new Date().toISOString()}`;
  const cases: [string, () => Promise<{ status(): number }>, () => Promise<{ status(): number }>][] = [
    ['users', () => admin.get('/v1/users'), () => limited.get('/v1/users')],
    ['audit', () => admin.get('/v1/audit?page=0&items_per_page=5'), () => limited.get('/v1/audit?page=0&items_per_page=5')],
    ['bundle', () => admin.get('/v1/recorder/diagnostics-bundle'), () => limited.get('/v1/recorder/diagnostics-bundle')],
    ['ptz', () => admin.post('/v1/cameras/cam-garage/ptz/move', { pan: 0.5, tilt: 0, zoom: 0 }), () => limited.post('/v1/cameras/cam-garage/ptz/move', { pan: 0.5, tilt: 0, zoom: 0 })],
    ['probe', () => admin.post('/v1/cameras/cam-garage/probe'), () => limited.post('/v1/cameras/cam-garage/probe')],
  ];
  for (const [name, allowed, refused] of cases) {
    expect.soft([name, (await allowed()).status(), (await refused()).status()]).toEqual([name, 200, 403]);
  }
  const health = await (await limited.get(`/v1/health/cameras?${week}`)).json();
  expect(health.cameras.map((c: { camera_id: string }) => c.camera_id)).toEqual(['cam-front', 'cam-garage']);
});

test('preferences drop a key set to null and refuse to grow past what a recorder keeps', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  await admin.put('/v1/me/prefs', { a: 1, b: 2 });
  expect(await (await admin.put('/v1/me/prefs', { a: null })).json()).toEqual({ b: 2 });
  const huge = await admin.put('/v1/me/prefs', { map_plan_image_x: 'x'.repeat(8_000_001) });
  expect(huge.status()).toBe(413);
  expect(await (await admin.get('/v1/me/prefs')).json()).toEqual({ b: 2 });
});

test('sessions run out, a refresh of an ended one fails, and a disabled account is signed out', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  const limited = await as(sim, request, 'limited');
  expect((await admin.post('/v1/auth/refresh')).status()).toBe(200);
  expect(await (await admin.patch('/v1/users/u-limited', { is_active: false })).json()).toMatchObject({ is_active: false });
  expect((await limited.get('/v1/auth/me')).status()).toBe(401);

  await sim.control('POST', '/__sim/sessions', { lifetime_ms: 30 * 60_000 });
  const login = await sim.login('admin');
  expect(Date.parse(login.expires_at) - Date.now()).toBeLessThan(31 * 60_000);
  expect((await sim.control<{ ended: number }>('POST', '/__sim/sessions', { expire: true })).ended).toBeGreaterThan(0);
  expect((await admin.get('/v1/auth/me')).status()).toBe(401);
  expect((await admin.post('/v1/auth/refresh')).status()).toBe(401);
});

test('the time zone must be one the recorder knows, and the recorder then works in it', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  const refused = await admin.patch('/v1/system/settings', { timezone: 'Not/AZone' });
  expect([refused.status(), await refused.json()]).toEqual([400, { error: 'unknown time zone: Not/AZone' }]);
  expect((await admin.patch('/v1/system/settings', { timezone: 'Europe/Berlin' })).status()).toBe(200);
  expect(await (await admin.get('/v1/recorder/identity')).json()).toMatchObject({ timezone: 'Europe/Berlin' });
});

test("backups that are cut short are refused, and a confirmed restore waits for the recorder's next start", async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  const whole = await (await admin.get('/v1/recorder/backup')).body();
  const restores: [string, Buffer, number][] = [
    ['whole', whole, 200],
    ['13 bytes', whole.subarray(0, 13), 400],
    ['all but its end', whole.subarray(0, whole.length - 4), 400],
    ['not a zip', Buffer.from('hello'), 400],
  ];
  for (const [name, body, status] of restores) expect.soft([name, (await admin.upload('/v1/recorder/restore', body)).status()]).toEqual([name, status]);

  // A settings backup whose last part is cut short is refused as the recorder refuses it.
  const { id: archive } = await (await admin.post('/v1/system/backup/archives', { passphrase: 'long enough' })).json();
  const file = await (await admin.get(`/v1/system/backup/archives/${archive}`)).body();
  const cut = file.subarray(0, file.length - 10);
  const staged = await (await admin.post('/v1/system/backup/restores', { size_bytes: cut.length })).json();
  const part = await admin.upload(`/v1/system/backup/restores/${staged.id}/parts?offset=0`, cut);
  expect([part.status(), (await part.json()).error]).toEqual([400, 'this settings backup is damaged or incomplete']);

  // Confirmed on a recorder that cannot restart itself: pending through every status read, applied after a restart.
  await sim.control('POST', '/__sim/backup', { restarting: false });
  const restore = await (await admin.post('/v1/system/backup/restores', { size_bytes: file.length })).json();
  await admin.upload(`/v1/system/backup/restores/${restore.id}/parts?offset=0`, file);
  await admin.post(`/v1/system/backup/restores/${restore.id}/unlock`, { passphrase: 'long enough' });
  const { confirmation_token } = await (await admin.post(`/v1/system/backup/restores/${restore.id}/apply`)).json();
  expect(await (await admin.post(`/v1/system/backup/restores/${restore.id}/apply`, { confirm: 'QXMZMSI_VUGAJKJE', confirmation_token })).json()).toMatchObject({ restarting: false });
  for (let read = 0; read < 2; read++)
    expect(await (await admin.get('/v1/system/backup')).json()).toMatchObject({ last_restore: null, pending_restore: { state: 'confirmed' } });
  await admin.post('/v1/recorder/restart');
  await sim.advance('restart');
  expect(await (await admin.get('/v1/system/backup')).json()).toMatchObject({ last_restore: { outcome: 'restored' }, pending_restore: null });
});

test('the event list includes both of its bounds', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  const at = new Date(Date.now() - 60 * 60_000).toISOString();
  await sim.control('POST', '/__sim/events', { count: 3, every_ms: 0, occurred_at: at, camera_id: 'cam-garage' });
  const listed = await (await admin.get(`/v1/events?items_per_page=50&camera_id=cam-garage&from=${at}&to=${at}`)).json();
  expect(listed.items).toHaveLength(3);
});

test('log levels rank in any letter case, and the cursor moves past lines the filter leaves out', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  const { last_seq: before } = await sim.control<{ last_seq: number }>('POST', '/__sim/logs', {
    lines: [
      { level: 'WARNING', text: 'disk slow' },
      { level: 'Fatal', text: 'worker died' },
      { level: 'panic', text: 'out of memory' },
      { level: 'err', text: 'camera lost' },
      { level: 'notice', text: 'a word no one ranks' },
    ],
  });
  const warn = await (await admin.get(`/v1/recorder/logs?after=${before - 5}&level=warn`)).json();
  expect(warn.lines.map((l: { text: string }) => l.text)).toEqual(['disk slow', 'worker died', 'out of memory', 'camera lost']);
  const errors = await (await admin.get(`/v1/recorder/logs?after=${before - 5}&level=ERROR`)).json();
  expect(errors.lines).toHaveLength(3);

  // Nothing matches: the cursor still moves to the last line looked at, so nothing seems missed next time.
  const none = await (await admin.get(`/v1/recorder/logs?after=${before - 5}&q=nowhere`)).json();
  expect([none.lines, none.next]).toEqual([[], before]);
  await sim.control('POST', '/__sim/logs', { lines: [{ text: 'later' }], keep: 3 });
  const next = await (await admin.get(`/v1/recorder/logs?after=${none.next}&q=nowhere`)).json();
  expect(next.oldest).toBeLessThanOrEqual(none.next + 1);
});

test('a link past its end is reported expired and opens nothing; a firmware update changes the version the camera reports', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  const all = (await (await admin.get('/v1/clip-shares?state=all')).json()).items as { id: string; state: string }[];
  expect(all.map((s) => [s.id, s.state])).toEqual([['share-1', 'active'], ['share-2', 'expired']]);
  expect(((await (await admin.get('/v1/clip-shares?state=active')).json()).items as unknown[]).length).toBe(1);
  const clips = (await (await admin.get('/v1/clips')).json()).items as { id: string; share_count: number }[];
  expect(clips.find((c) => c.id === 'clip-recent')?.share_count).toBe(0);

  expect((await admin.upload('/v1/cameras/cam-front/firmware?filename=fw.bin', Buffer.alloc(1000, 1))).status()).toBe(200);
  await expect.poll(async () => (await (await admin.get('/v1/cameras/cam-front/upkeep')).json()).firmware.job.state).toBe('succeeded');
  const caps = await (await admin.get('/v1/cameras/cam-front/capabilities')).json();
  expect(caps.vendor.device.firmware_version).toBe('1.1');
});

test('cameras start in different masking states, one unknown; a destination test says why it failed', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  const masking: Record<string, unknown> = {};
  for (const id of ['cam-front', 'cam-drive', 'cam-yard', 'cam-vp9', 'cam-heavy'])
    masking[id] = (await (await admin.get(`/v1/cameras/${id}/zones`)).json()).camera_masking?.state ?? 'absent';
  expect(masking).toEqual({ 'cam-front': 'unsupported', 'cam-drive': 'absent', 'cam-yard': 'failed', 'cam-vp9': 'on_camera', 'cam-heavy': 'pending' });
  const cameras = (await (await admin.get('/v1/cameras')).json()).items as { id: string; source_url: string }[];
  expect(cameras.find((c) => c.id === 'cam-drive')?.source_url).toBe('rtsp://admin:drive-2024!@192.0.2.12:554/stream1');

  const tests: [string, unknown][] = [
    ['https://unreachable.example.net/hook', { ok: false, error: 'could not connect to unreachable.example.net: no route to host' }],
    ['https://refuses.example.net/hook', { ok: false, status: 502 }],
    ['https://hooks.example.net/hook', { ok: true }],
  ];
  for (const [url, result] of tests) {
    const { id } = await (await admin.post('/v1/notification-targets', { kind: 'webhook', name: url, webhook_url: url })).json();
    expect.soft(await (await admin.post(`/v1/notification-targets/${id}/test`)).json()).toEqual(result);
  }
});

test('recorded stills come with the privacy masks blacked out; preferences and masks fail and slow down through the script', async ({ sim, request }) => {
  const admin = await as(sim, request, 'admin');
  const { cameras } = await sim.control<{ cameras: { id: string; ranges: [number, number][] }[] }>('GET', '/__sim/playback');
  const at = new Date(cameras.find((c) => c.id === 'cam-front')!.ranges[0][0] + 5_000).toISOString();
  const still = async () => (await admin.get(`/v1/recorder/cameras/cam-front/snapshot?at=${at}&width=320&frame=key&mask=1`)).body();
  const masked = await still();
  await sim.control('POST', '/__sim/live', { masks: [] });
  const plain = await still();
  expect(masked.subarray(0, 2)).toEqual(Buffer.from([0xff, 0xd8]));
  expect(masked.equals(plain)).toBe(false);

  // A rule with only a delay holds the request back, then the route answers as it would.
  await sim.script({ path: '/v1/me/prefs', method: 'PUT', status: 503, json: { error: 'busy' }, times: 1 }, { path: '/v1/privacy-masks', delay_ms: 300 });
  expect((await admin.put('/v1/me/prefs', { a: 1 })).status()).toBe(503);
  await sim.control('POST', '/__sim/live', { masks: [{ camera_id: 'cam-garage', polygons: [], on_camera: false, privacy_revision: 2 }] });
  expect(await (await admin.get('/v1/privacy-masks')).json()).toMatchObject({ items: [{ camera_id: 'cam-garage', privacy_revision: 2 }] });
});
