// The simulator's switches that the screens' tests stand on: scripted
// failures matched by method, path and query for a number of requests, the
// request log, state machines and a reset that forgets everything a test did.
import { expect, test, type SimRule } from './support/test';

test('scripted answers match method, path and query, and run out after their count', async ({ sim, request }) => {
  const { token } = await sim.login('admin');
  const headers = { authorization: `Bearer ${token}` };
  await sim.script(
    { path: '/v1/events', query: { alerts: 'true' }, times: 1, not_json: true },
    { path: '/v1/health', method: 'POST', status: 500, json: { error: 'never' } },
    { path: '/v1/health', times: 2, missing: true },
  );
  const cases: [string, number, string | RegExp][] = [
    ['/v1/events?alerts=true', 200, /^<!doctype html>/],
    ['/v1/events?alerts=true', 200, /^\{"items":/], // used up: the recorder answers again
    ['/v1/health', 404, '{"error":"no such route: GET /v1/health"}'],
    ['/v1/health', 404, '{"error":"no such route: GET /v1/health"}'],
    ['/v1/health', 200, /"overall":"degraded"/],
  ];
  for (const [path, status, body] of cases) {
    const answer = await request.get(path, { headers });
    expect.soft([path, answer.status(), await answer.text()]).toEqual([path, status, expect.stringMatching(body)]);
  }
  const logged = await sim.requests('/v1/events');
  expect(logged.map((r) => r.query)).toEqual([[['alerts', 'true']], [['alerts', 'true']]]);
  expect(logged[0].headers).toContainEqual(['authorization', `Bearer ${token}`]);
});

test('a delayed answer, a dropped connection and a status with a body', async ({ sim, request }) => {
  const rules: [SimRule, (r: Promise<{ status(): number; text(): Promise<string> }>) => Promise<void>][] = [
    [{ path: '/v1/a', delay_ms: 300, json: { late: true } }, async (r) => expect(await (await r).text()).toBe('{"late":true}')],
    [{ path: '/v1/b', drop: true }, async (r) => expect(r).rejects.toThrow()],
    [{ path: '/v1/c', status: 503, json: { error: 'busy' } }, async (r) => expect((await r).status()).toBe(503)],
  ];
  await sim.script(...rules.map(([rule]) => rule));
  for (const [rule, check] of rules) await check(request.get(rule.path));
});

test('the log keeps bodies as text and JSON; reset forgets sessions, scripts, log and changes', async ({ sim, request }) => {
  const { token } = await sim.login('admin');
  const headers = { authorization: `Bearer ${token}` };
  await request.put('/v1/me/prefs', { headers, data: { theme: 'light' } });
  await request.post('/v1/system/alerts/ra-recording/acknowledge', { headers });
  const [put] = await sim.requests('/v1/me/prefs');
  expect(put).toMatchObject({ method: 'PUT', body: '{"theme":"light"}', json: { theme: 'light' } });
  await sim.script({ path: '/v1/system/info', status: 500 });

  await sim.reset();
  expect(await sim.requests()).toEqual([]);
  expect((await request.get('/v1/me/prefs', { headers })).status()).toBe(401);
  expect((await request.get('/v1/system/info')).status()).toBe(200);
  const again = { authorization: `Bearer ${(await sim.login('admin')).token}` };
  expect(await (await request.get('/v1/me/prefs', { headers: again })).json()).toEqual({});
  const alerts = await (await request.get('/v1/system/alerts', { headers: again })).json();
  expect(alerts.unacknowledged_count).toBe(1);
  // Fixture times are relative to the reset.
  const raised = Date.parse(alerts.items[0].raised_at);
  expect(Date.now() - raised).toBeGreaterThan(80 * 60_000);
  expect(Date.now() - raised).toBeLessThan(100 * 60_000);
});

test('a restart lasts until the test advances it; an unknown machine is refused', async ({ sim, request }) => {
  const headers = { authorization: `Bearer ${(await sim.login('admin')).token}` };
  expect((await request.post('/v1/recorder/restart', { headers })).status()).toBe(200);
  expect((await request.get('/v1/system/info')).status()).toBe(503);
  expect(await sim.advance('restart')).toMatchObject({ restarted: true });
  expect((await request.get('/v1/system/info')).status()).toBe(200);
  await expect(sim.advance('no-such-machine')).rejects.toThrow(/404 .*no such machine/);
});

test('the limited user sees only listed cameras and may not change settings', async ({ sim, request }) => {
  const headers = { authorization: `Bearer ${(await sim.login('limited')).token}` };
  const cameras = await (await request.get('/v1/cameras', { headers })).json();
  expect(cameras.items.map((c: { id: string }) => c.id)).toEqual(['cam-front', 'cam-garage']);
  expect((await request.get('/v1/cameras/cam-yard/health', { headers })).status()).toBe(404);
  const events = await (await request.get('/v1/events', { headers })).json();
  expect(events.items.every((e: { camera_id: string }) => e.camera_id !== 'cam-yard')).toBe(true);
  expect((await request.patch('/v1/system/settings', { headers, data: { site_name: 'x' } })).status()).toBe(403);
});
