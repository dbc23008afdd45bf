import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../core/testing';
import type { EventFace, EventStep, EventVehicle } from '../core/wasm';
import { eventFacts, keepKindOf, keptText, preselected, type KeepTarget } from './eventDetails';
import { consoleEvent, pinTimeZone } from '../core/testEvents';

pinTimeZone('UTC');
beforeAll(loadCore);

const face = (fields: Partial<EventFace>): EventFace => ({ box: [0.1, 0.1, 0.2, 0.2], match: 'none', profile_id: null, name: null, similarity: null, ...fields });
const vehicle = (fields: Partial<EventVehicle>): EventVehicle =>
  ({ match: 'none', how: null, profile_id: null, name: null, owner_id: null, owner_name: null, plate: null, plate_readable: false, description: null, model: null, ...fields });
const picture = { best_snapshot_url: '/v1/media/snapshots/1?t=1' };

describe('keeping a picture', () => {
  it.each([
    ['a person with a picture', consoleEvent({ category: 'person', ...picture }), 'person'],
    ['a doorbell press', consoleEvent({ category: 'doorbell', snapshot_url: '/s.jpg' }), 'person'],
    ['a vehicle', consoleEvent({ category: 'vehicle', vehicle_snapshot_url: '/v.jpg' }), 'vehicle'],
    ['an animal', consoleEvent({ category: 'animal', ...picture }), null],
    ['a person without a picture', consoleEvent({ category: 'person', thumbnail_url: '/t.jpg' }), null],
    ['a recognised face: the face row offers it instead', consoleEvent({ category: 'person', ...picture, recognised: { faces: [face({})], vehicle: null } }), null],
  ])('the panel’s keep button for %s', (_name, event, kind) => expect(keepKindOf(event)).toBe(kind));

  const memory = [{ id: 'p1', name: 'Ann' }];
  it.each<[string, KeepTarget, string]>([
    ['a face pointing at a known person', { kind: 'person', face: 1, event: consoleEvent({ recognised: { faces: [face({}), face({ profile_id: 'p1' })], vehicle: null } }) }, 'p1'],
    ['a vehicle whose profile Memory does not know', { kind: 'vehicle', event: consoleEvent({ recognised: { faces: [], vehicle: vehicle({ profile_id: 'v9' }) } }) }, ''],
    ['nothing recognised', { kind: 'person', event: consoleEvent({}) }, ''],
  ])('%s preselects %j', (_name, target, id) => expect(preselected(target, memory)).toBe(id));

  it.each([
    ['ok', "Picture kept. Ann's face is on file."],
    ['pending', 'Picture kept for Ann. Its face is put on file once face recognition is running.'],
    [undefined, 'Picture kept for Ann'],
  ])('face %j reads %j', (answer, text) => expect(keptText(answer, 'Ann')).toBe(text));
});

describe('event facts', () => {
  const rows = (fields: Parameters<typeof consoleEvent>[0]) =>
    Object.fromEntries(eventFacts(consoleEvent(fields)).filter((r) => r.value !== '').map((r) => [r.label, r.value]));
  const step = { at_ms: 0, by: 'camera', said: 'person' } as EventStep;

  it('lists what is known and leaves the rest out', () => {
    expect(rows({ occurred_at_ms: Date.UTC(2026, 5, 1, 9, 5, 7), source: 'onvif', thing: 'car', reports: 3, last_at_ms: Date.UTC(2026, 5, 1, 9, 6, 0), critical: true, acknowledged: true, acknowledged_by: 'ann', note: 'Gate' })).toEqual({
      Time: 'Jun 1, 09:05:07',
      'Seen until': '09:06:00',
      Type: 'Car',
      'Detected by': 'Camera (ONVIF)',
      Severity: 'Critical',
      Status: 'Read by ann',
      Note: 'Gate',
    });
  });

  it.each([
    ['steps replace the source', { steps: [step], source: 'onvif' }, {}],
    ['a talk is made, not detected', { category: 'talk' as const, source: 'user' }, { 'Made by': 'A user' }],
    ['an unknown source is shown as it is', { source: 'doorbell_box' }, { 'Detected by': 'doorbell_box' }],
  ])('%s', (_name, fields, expected) => {
    const got = rows(fields);
    delete got.Time;
    delete got.Type;
    delete got.Status;
    expect(got).toEqual(expected);
  });
});
