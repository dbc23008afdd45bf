// @vitest-environment node
// The event texts, one table row per case with the exact words expected.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from './testing';
import type { ConsoleEvent, EventStep, EventVehicle } from './wasm';
import { eventTitle, matchesWhatSeen, playFrom, sizedSnapshotUrl, stepText, thingName, vehicleText, whatSeenGroup } from './eventTexts';

// Step times are shown in the browser's zone; this table is written in UTC.
const zoneBefore = process.env.TZ;
beforeAll(async () => {
  process.env.TZ = 'UTC';
  await loadCore();
});
afterAll(() => {
  if (zoneBefore === undefined) delete process.env.TZ;
  else process.env.TZ = zoneBefore;
});

const NOON = Date.UTC(2024, 4, 1, 12, 0, 0);

function event(fields: Partial<ConsoleEvent>): ConsoleEvent {
  return {
    id: 'e', camera_id: 'c', type_id: 'x', category: 'other', label: 'Label', summary: 'Summary', critical: false,
    occurred_at_ms: NOON, severity: '', source: '', acknowledged: false, acknowledged_by: null, note: null, clip_id: null,
    thumbnail_url: null, snapshot_url: null, audio_url: null, thing: null, reports: 1, last_at_ms: null, steps: [],
    assistant: null, best_snapshot_url: null, recognised: null, face_snapshot_url: null, vehicle_snapshot_url: null,
    conversation: null, ...fields,
  };
}

function step(fields: Partial<EventStep>): EventStep {
  return {
    at_ms: NOON, by: 'camera', source: null, said: '', label: null, score: null, model: null, title: null, text: null,
    urgency: null, count: 1, last_at_ms: null, ...fields,
  };
}

describe('thing and title', () => {
  it.each([
    [' tv ', 'TV'],
    ['dog', 'Dog'],
    ['Cell Phone', 'Phone'],
    ['  ', ''],
  ])('thingName(%j) is %j', (text, name) => expect(thingName(text)).toBe(name));

  it.each([
    ['an audio alarm with a thing', event({ type_id: 'audio_alarm', thing: 'glass breaking' }), 'Glass breaking heard'],
    ['a detection', event({ category: 'vehicle', thing: 'car' }), 'Car detected'],
    ['a detection without a thing', event({ category: 'person', label: 'Person' }), 'Person detected'],
    ["the assistant's title first", event({ category: 'person', assistant: { title: ' Courier ' } as never }), 'Courier'],
    ['anything else', event({ category: 'doorbell' }), 'Summary'],
  ])('%s', (_, e, title) => expect(eventTitle(e)).toBe(title));
});

describe('playFrom', () => {
  it.each([
    ['the first step that saw a person', [step({ said: 'motion', at_ms: NOON + 1000 }), step({ said: 'person', at_ms: NOON + 5000 })], NOON + 2000],
    ['a step before the event counts from the event', [step({ by: 'local_detection', said: 'vehicle', at_ms: NOON - 9000 })], NOON - 3000],
    ['no step that saw a thing', [step({ by: 'assistant', said: 'person', at_ms: NOON + 9000 })], NOON - 3000],
  ])('%s', (_, steps, at) => expect(playFrom(event({ steps }))).toBe(at));
});

describe('stepText', () => {
  it.each([
    [{ said: 'line_crossing', source: 'hikvision', count: 3 }, 'Camera reported a line crossing (Hikvision), 3 times'],
    [{ said: 'motion', source: 'acme' }, 'Camera reported motion (Acme)'],
    [{ said: '', label: 'Intruder' }, 'Camera reported an intruder'],
    [{ said: '__' }, 'Camera reported an event'],
    [{ said: 'plate', text: 'AB 123' }, 'Camera read the plate: AB 123'],
    [{ said: 'audio_alarm', label: 'Glass breaking' }, 'Camera heard glass breaking'],
    [{ said: 'audio_alarm', label: 'Alarm', count: 2, last_at_ms: NOON + 61_000 }, 'Camera heard an alarm, 2 times, last at 12:01:01'],
    [{ by: 'local_detection', label: 'Person', score: 0.873 }, 'Local detection found a person (87%)'],
    [{ by: 'local_detection', said: 'umbrella.open' }, 'Local detection found an umbrella open'],
    [{ by: 'sound_detection' }, 'Sound recognition on this recorder heard an alarm sound'],
    [{ by: 'face_recognition', text: 'Ann', score: 0.91 }, 'Face recognition on this recorder: Ann, 91% alike'],
    [{ by: 'face_recognition' }, 'Face recognition on this recorder looked for a face'],
    [{ by: 'assistant', model: 'm1', title: 'Checked', text: 'Nobody there' }, 'Assistant (m1): Checked. Nobody there.'],
    [{ by: 'assistant', said: 'vehicle' }, 'Assistant looked at the vehicle and its plate'],
    [{ by: 'assistant', said: 'conversation' }, 'Assistant: Talked with the visitor'],
    [{ by: 'assistant', said: 'triage' }, 'Assistant scored it'],
    [{ by: 'assistant', said: 'object-left' }, 'Assistant reported an object left'],
    [{ by: 'user' }, 'Added by a user'],
    [{ by: 'rules' }, 'Noted by the recorder'],
  ])('%j', (fields, text) => expect(stepText(step(fields))).toBe(text));
});

describe('vehicleText', () => {
  const vehicle = (fields: Partial<EventVehicle>): EventVehicle => ({
    match: 'none', how: null, profile_id: null, name: null, owner_id: null, owner_name: null, plate: null,
    plate_readable: false, description: null, model: null, ...fields,
  });
  it.each([
    [{ match: 'likely', name: 'Van', owner_name: 'the neighbour' }, 'Looks like Van (not certain). Belongs to the neighbour. Plate not readable'],
    [{ match: 'sure', name: 'Our car', plate: 'XY 1', plate_readable: true }, 'Vehicle: Our car. Plate XY 1'],
    [{ match: 'none', description: 'red hatchback', owner_name: 'Bob' }, 'Vehicle not on file (red hatchback). Plate not readable'],
    [{}, 'A vehicle that is not on file. Plate not readable'],
  ])('%j', (fields, text) => expect(vehicleText(vehicle(fields))).toBe(text));
});

describe('what was seen', () => {
  it.each([
    ['package', 'objects'],
    ['person', 'people'],
    ['doorbell', 'other'],
  ])('%s belongs to %s', (category, group) => expect(whatSeenGroup(category)).toBe(group));

  it('filters by group, then by a find text over the names the event carries', () => {
    const e = event({
      category: 'vehicle',
      thing: 'car',
      recognised: { faces: [], vehicle: { plate: 'KT 55', owner_name: 'Dana' } as EventVehicle },
    });
    expect(matchesWhatSeen(e, 'people')).toBe(false);
    expect(matchesWhatSeen(e, 'vehicles', '  ')).toBe(true);
    expect(matchesWhatSeen(e, 'all', 'kt 5')).toBe(true);
    expect(matchesWhatSeen(e, 'all', 'DANA')).toBe(true);
    expect(matchesWhatSeen(e, 'all', 'dog')).toBe(false);
  });
});

it.each([
  ['/v1/media/snapshots/a.jpg?t=1', '/v1/media/snapshots/a.jpg?t=1&width=320'],
  ['/v1/media/snapshots/a.jpg?width=64', '/v1/media/snapshots/a.jpg?width=64'],
  ['/v1/media/snapshots/a.jpg', '/v1/media/snapshots/a.jpg'],
  ['', ''],
])('sizedSnapshotUrl(%j)', (address, sized) => expect(sizedSnapshotUrl(address, 320)).toBe(sized));
