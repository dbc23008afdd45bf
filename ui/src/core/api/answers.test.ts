// @vitest-environment node
// What odd answers read as, group by group: a member missing, null or of
// another type takes its empty value, words stay words, and a record without
// the member it cannot do without is the request layer's unreadable answer.
import { beforeAll, describe, expect, it } from 'vitest';
import { RecorderBackend } from '../backend';
import { json, loadCore, recording, session } from '../testing';
import { createConsoleApi, createMaintenanceApi, healthApi, type ConsoleApi, type HealthApi, type MaintenanceApi } from '.';

beforeAll(loadCore);

interface Apis {
  api: ConsoleApi;
  health: HealthApi;
  maintenance: MaintenanceApi;
}

function apis(body: unknown) {
  const rec = recording(() => (body === EMPTY ? new Response('') : json(200, body)));
  const backend = new RecorderBackend(session('tok'), { transport: rec.transport });
  return { api: createConsoleApi(backend), health: healthApi(backend), maintenance: createMaintenanceApi(backend) };
}

const EMPTY = Symbol('an empty body');
const UNREADABLE = Symbol('unreadable');
type Row = [odd: string, call: (a: Apis) => Promise<unknown>, answer: unknown, reads: unknown];

async function read(call: Row[1], answer: unknown): Promise<unknown> {
  try {
    return await call(apis(answer));
  } catch (error) {
    expect(error).toMatchObject({ kind: 'malformed' });
    return UNREADABLE;
  }
}

const LONG = 'x'.repeat(10_000);

// prettier-ignore
const GROUPS: [group: string, rows: Row[]][] = [
  ['notifications', [
    ['a daily summary without its time zone', (a) => a.api.digest(), { time: '08:00', destinations: null }, { time: '08:00', timezone: '', destinations: [], ai_summary: false, ai_available: false, last_day: '', last_result: '', next_run_at: null }],
    ['a result word this console does not know', (a) => a.api.digest(), { last_result: 'constructor' }, expect.objectContaining({ last_result: '' })],
    ['a preview without its day', (a) => a.api.digestPreview('2024-05-01'), { site: 'S', totals: 3 }, { site: 'S', day: '', headline: '', summary: '', totals: { events: 0 }, cameras: [], top: [], link: '' }],
    ['a destination without rules, and one without an id', (a) => a.api.notificationTargets(), { items: [{ id: 't', kind: 7 }, { name: 'n' }] }, UNREADABLE],
    ['rules with null lists', (a) => a.api.notificationTargets(), { items: [{ id: 't', rules: { event_types: null, camera_ids: 'c' } }] }, [{ id: 't', kind: '', name: '', enabled: false, rules: { editable: false, custom: false, all_event_types: false, event_types: [], camera_ids: [], quiet_hours: null } }]],
    ['a test answered with nothing', (a) => a.api.testNotificationTarget('t'), EMPTY, null],
  ]],
  ['remote access and audit forwarding', [
    ['pairing with neither a code nor an error', (a) => a.api.remoteAccess(), { state: 'pairing' }, { state: 'pairing', last_error: '' }],
    ['a pairing whose code is a number', (a) => a.api.remoteAccess(), { state: 'pairing', pairing: { code: 123456 } }, { state: 'pairing', last_error: '', pairing: { code: '', claimUrl: '', expiresAt: '' } }],
    ['a viewer whose path is a word of objects', (a) => a.api.remoteSessions(), { items: [{ id: 's', path: 'constructor' }] }, [{ id: 's', name: '', email: '', role: '', path: 'constructor', peer_addr: '', started_at: '' }]],
    ['forwarding without syslog or cloud', (a) => a.api.auditForwarding(), { available: true }, { available: true, syslog: { enabled: false, host: '', port: 0, protocol: 'udp' }, cloud: { enabled: false, linked: false } }],
    ['a protocol this console does not know', (a) => a.api.auditForwarding(), { syslog: { protocol: 'carrier-pigeon', port: '514' } }, expect.objectContaining({ syslog: { enabled: false, host: '', port: 0, protocol: 'udp' } })],
    ['an empty body', (a) => a.api.remoteAccess(), EMPTY, UNREADABLE],
  ]],
  ['health', [
    ['a log line whose level is a number', (a) => a.health.logs(), { lines: [{ seq: 1, level: 3, text: 'x' }], next: 2 }, { lines: [{ seq: 1, text: 'x' }], next: 2 }],
    ['a log page without its cursor', (a) => a.health.logs(), { lines: [] }, UNREADABLE],
    ['checks answered with {}', (a) => a.health.checks(), {}, UNREADABLE],
    ['checks answered with nothing', (a) => a.health.checks(), EMPTY, UNREADABLE],
    ['a check with a long title', (a) => a.health.checks(), { checks: [{ id: 'c', title: LONG, status: null }] }, { checks: [{ id: 'c', title: LONG, status: '' }] }],
    ['readings the recorder did not take', (a) => a.health.now(), { overall: 'degraded', cpu_pct: null, mem_pct: 'high', bandwidth: null }, { overall: 'degraded', uptime: null, cpu_pct: null, mem_pct: null, bandwidth: { rx_bps: null, tx_bps: null }, cameras_not_recording: 0 }],
    ['a history with samples of another shape', (a) => a.health.history(0, 1), { host: { t: 'x' }, volumes: [{ volume_id: 'v', points: [{ t: 't', write_bps: Infinity }] }] }, { step_s: null, host: [], volumes: [{ volume_id: 'v', points: [{ t: 't', write_bps: null }] }] }],
    ['a forecast without volumes', (a) => a.health.forecast(), { volumes: 'none' }, { volumes: [] }],
  ]],
  ['investigations', [
    ['an investigation whose cameras are null', (a) => a.api.case('k'), { id: 'k', title: 'T', camera_ids: null }, expect.objectContaining({ id: 'k', title: 'T', camera_ids: [], state: 'open', held_bytes: 0, summary: '' })],
    ['a state word this console does not know', (a) => a.api.cases(), { items: [{ id: 'k', state: 'toString' }] }, [expect.objectContaining({ state: 'open' })]],
    ['an investigation without its id', (a) => a.api.case('k'), { title: 'T' }, UNREADABLE],
    ['items of another type', (a) => a.api.case('k'), { id: 'k', items: 'many' }, expect.not.objectContaining({ items: expect.anything() })],
  ]],
  ['cameras', [
    ['a camera without its id makes the list unreadable', (a) => a.api.cameras(), { items: [{ name: 'front' }] }, UNREADABLE],
    ['a list that is not a list', (a) => a.api.cameras(), { items: {} }, []],
    ['health words kept as words', (a) => a.api.cameraHealth('c'), { recording_state: 'stopped', recording_cause: 'constructor', clock: 5 }, { recording_state: 'stopped', recording_cause: 'constructor' }],
    ['zones whose points are not pairs', (a) => a.api.cameraZones('c'), { zones: [{ kind: 'mask', points: [[0, 0], [1], 'x', [0.5, 0.5]] }], revision: null }, { zones: [{ kind: 'include', name: '', enabled: false, points: [[0, 0], [0.5, 0.5]] }], revision: '' }],
    ['upkeep with a firmware state this console does not know', (a) => a.api.cameraUpkeep('c'), { firmware: { job: { state: 'constructor' } } }, expect.objectContaining({ firmware: { method: '', max_bytes: 0, device_busy: false, job: { state: 'unknown' } } })],
  ]],
  ['alerts', [
    ['counts of another type', (a) => a.api.systemAlerts(), { items: [], open_count: '3' }, { items: [], open_count: 0, unacknowledged_count: 0, available: true }],
    ['an alert without attrs', (a) => a.api.systemAlerts(), { items: [{ id: 'a', attrs: null, title: 12 }] }, expect.objectContaining({ items: [{ id: 'a', kind: '', title: '', summary: '', severity: '', state: '', acknowledged: false, raised_at: '', attrs: {} }] })],
  ]],
  ['storage', [
    ['a disk with sizes as texts', (a) => a.api.volumes(), { items: [{ id: 'v', capacity_bytes: '100', condition: 'constructor' }] }, [{ id: 'v', mount_path: '', status: '', is_default: false, capacity_bytes: 0, used_bytes: 0 }]],
    ['a move with a state this console does not know', (a) => a.api.storageMoves(), { items: [{ id: 'm', state: 'teleporting' }] }, [expect.objectContaining({ id: 'm', state: 'waiting', speed: 'normal', bytes_total: 0 })]],
    ['assignments with a numeric default disk', (a) => a.api.storageAssignments(), { default_volume_id: 4, items: [{ camera_id: 'c', previous_volume_ids: null }] }, { default_volume_id: '4', items: [{ camera_id: 'c', volume_id: '', blocked: false, previous_volume_ids: [] }] }],
  ]],
  ['settings and users', [
    ['settings that are not texts', (a) => a.api.settings(), { settings: { site_name: 'S', retention: 30, tz: null } }, { site_name: 'S' }],
    ['preferences answered with nothing', (a) => a.api.prefs(), EMPTY, {}],
    ['a user whose cameras are a text', (a) => a.api.users(), { items: [{ id: 'u', camera_ids: 'a,b', camera_scope: 'some' }] }, [{ id: 'u', username: '', role: '', is_active: false, must_change_password: false }]],
    ['who is signed in, without the user', (a) => a.api.me(), { permissions: ['a', 1] }, { permissions: ['a'] }],
  ]],
  ['search, clips and the assistant', [
    ['footage without its lists, with an empty cursor', (a) => a.api.footageSearch({}), { items: [{ segment_id: 's', objects: null }], next_cursor: '' }, { items: [expect.objectContaining({ segment_id: 's', objects: [], events: [], moments: [], in_progress: false })] }],
    ['clips answered with nothing', (a) => a.api.clips(), EMPTY, { items: [] }],
    ["an event's clip comes inside its answer, beside its address", (a) => a.api.createEventClip('e'), { clip: { id: 'k', state: 'preparing' }, download_url: '/d' }, { clip: expect.objectContaining({ id: 'k', state: 'preparing' }), download_url: '/d' }],
    ["an event's clip answered bare", (a) => a.api.createEventClip('e'), { id: 'k' }, UNREADABLE],
    ['Memory of another shape', (a) => a.api.aiMemory(), 'memory', { notes: [], people: [], vehicles: [], instructions: [], face: { state: 'not_installed' } }],
    ['an inbox answered with nothing', (a) => a.api.aiInbox(), EMPTY, {}],
    ['an approval without its model', (a) => a.api.aiApproval('x'), { id: 'x', model: 'm' }, { id: 'x', model: { also: [], effects: [] } }],
  ]],
  ['extensions and upkeep', [
    ['an extension without status or settings', (a) => a.api.extensions(), { items: [{ id: 'x', status: 'on', settings: [] }] }, [{ id: 'x', name: '', summary: '', section: '', enabled: false, settings: {}, requirements: [], status: { state: 'off' } }]],
    ['updates with a number for a version', (a) => a.maintenance.updates(), { current: 1.2, available: 'yes' }, {}],
  ]],
];

describe.each(GROUPS)('%s', (_, rows) => {
  it.each(rows)('%s', async (_odd, call, answer, reads) => {
    expect(await read(call, answer)).toEqual(reads);
  });
});
