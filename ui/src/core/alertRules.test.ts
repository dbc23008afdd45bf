import { describe, expect, it } from 'vitest';
import type { SystemAlert } from './api/alerts';
import { consoleEvent } from './testEvents';
import { alertCounts, camerasText, drawerStartTab, tabAlerts, unreadLine } from './alertRules';

function recorderAlert(fields: Partial<SystemAlert>): SystemAlert {
  return {
    id: 'r', kind: 'storage.full', title: 'Disk nearly full', summary: 'Recording stops soon', severity: 'warning',
    state: 'open', acknowledged: false, raised_at: '2026-06-01T10:00:00Z', attrs: {}, ...fields,
  };
}

const camera = [
  consoleEvent({ id: 'dog', category: 'animal', thing: 'dog', critical: false, acknowledged: false }),
  consoleEvent({ id: 'offline', category: 'system', type_id: 'camera_offline', summary: 'Camera went offline', critical: true, acknowledged: true }),
  consoleEvent({ id: 'person', category: 'person', critical: false, acknowledged: true }),
];
const recorder = [
  recorderAlert({ id: 'disk', severity: 'critical', acknowledged: false }),
  recorderAlert({ id: 'proc', kind: 'recorder.restart', title: 'Recorder restarted', summary: 'It is back', acknowledged: true }),
];

describe('alert lists', () => {
  it('counts over the whole lists, whatever the filters', () => {
    expect(alertCounts(camera, recorder)).toEqual({ all: 5, unread: 2, critical: 2 });
  });

  it.each([
    ['all, unfiltered', 'all', 'all', '', ['dog', 'offline', 'person'], ['disk', 'proc']],
    ['unread', 'unread', 'all', '', ['dog'], ['disk']],
    ['critical', 'critical', 'all', '', ['offline'], ['disk']],
    ['a chip other than All leaves recorder alerts out', 'all', 'animals', '', ['dog'], []],
    ['a find text looks in title and summary of recorder alerts', 'all', 'all', ' BACK ', [], ['proc']],
    ['a find text looks in camera alerts’ texts', 'all', 'all', 'offline', ['offline'], []],
  ] as const)('%s', (_name, tab, what, find, cameraIds, recorderIds) => {
    const shown = tabAlerts(tab, camera, recorder, what, find);
    expect(shown.camera.map((e) => e.id)).toEqual(cameraIds);
    expect(shown.recorder.map((a) => a.id)).toEqual(recorderIds);
  });

  it.each([
    [3, 'unread'],
    [0, 'all'],
  ] as const)('the drawer opens with %i unread on %s', (unread, tab) => expect(drawerStartTab(unread)).toBe(tab));

  it.each([
    [0, 0, 'Nothing unread.'],
    [3, 0, '3 unread.'],
    [3, 2, '3 unread, 2 critical in total.'],
  ])('%i unread and %i critical read %j', (unread, critical, line) => expect(unreadLine(unread, critical)).toBe(line));
});

describe('the cameras of a recorder alert', () => {
  const names: Record<string, string> = { c1: 'Front door', c2: 'Garage' };
  const nameOf = (id: string) => names[id];
  it.each([
    ['more counted than named, one known', { camera_ids: 'c1,,c8,c9', camera_count: 5 }, '5 cameras: Front door and 4 others'],
    ['a count below the ids, none known', { camera_ids: 'x1,x2,x3', camera_count: 2 }, '3 cameras'],
    ['a count given as text', { camera_ids: 'c1,c7', camera_count: '3' }, '3 cameras: Front door and 2 others'],
    ['all known', { camera_ids: 'c1,c2', camera_count: 1.5 }, '2 cameras: Front door, Garage'],
    ['one camera', { camera_ids: 'c2' }, '1 camera: Garage'],
    ['one other', { camera_ids: 'c1,c5' }, '2 cameras: Front door and 1 other'],
    ['only blank pieces', { camera_ids: ',,' }, ''],
    ['no camera ids', {}, ''],
  ])('%s', (_name, attrs, text) => expect(camerasText(recorderAlert({ attrs }), nameOf)).toBe(text));
});
