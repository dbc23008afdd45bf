// The words every screen uses for an event: its thing, its title, its "what
// was seen" group, where to start playing it, and one line per detection
// step, recognised face and vehicle.
import type { ConsoleEvent, EventCategory, EventFace, EventStep, EventVehicle } from './wasm';
import { timeLabel } from './time';
import { own } from './own';

export type WhatSeen = 'all' | 'people' | 'vehicles' | 'animals' | 'objects' | 'motion' | 'other';

export const CATEGORY_NAMES: Record<EventCategory, string> = {
  person: 'Person',
  vehicle: 'Vehicle',
  package: 'Package',
  motion: 'Motion',
  animal: 'Animal',
  object: 'Object',
  doorbell: 'Doorbell',
  bookmark: 'Bookmark',
  talk: 'Talk',
  system: 'System',
  other: 'Other',
};

/** The "what was seen" groups in the order they are offered, with the categories each covers. */
export const WHAT_SEEN: { value: WhatSeen; label: string; categories: EventCategory[] | null }[] = [
  { value: 'all', label: 'All', categories: null },
  { value: 'people', label: 'People', categories: ['person'] },
  { value: 'vehicles', label: 'Vehicles', categories: ['vehicle'] },
  { value: 'animals', label: 'Animals', categories: ['animal'] },
  { value: 'objects', label: 'Objects', categories: ['object', 'package'] },
  { value: 'motion', label: 'Motion', categories: ['motion'] },
  { value: 'other', label: 'Other', categories: null },
];

const THING_NAMES: Record<string, string> = { tv: 'TV', 'cell phone': 'Phone', 'hair drier': 'Hair dryer', 'sports ball': 'Ball' };
const MAKERS: Record<string, string> = { onvif: 'ONVIF', amcrest: 'Amcrest', dahua: 'Dahua', hikvision: 'Hikvision', reolink: 'Reolink' };
const DETECTED = new Set<string>(['person', 'vehicle', 'animal', 'object', 'motion']);
const SEEN_THINGS = new Set(['person', 'vehicle', 'animal', 'object']);
/** Playing starts a little before the moment, so the approach is seen too. */
export const PLAY_LEAD_MS = 3000;

export function thingName(text: string | null | undefined): string {
  const t = (text ?? '').trim();
  if (!t) return '';
  return own(THING_NAMES, t.toLowerCase()) ?? t.charAt(0).toUpperCase() + t.slice(1);
}

export function eventThing(event: ConsoleEvent): string {
  return thingName(event.thing) || event.label;
}

const assistantTitle = (event: ConsoleEvent) => event.assistant?.title?.trim() ?? '';

export function eventTitle(event: ConsoleEvent): string {
  const title = assistantTitle(event);
  if (title) return title;
  if (event.type_id === 'audio_alarm' && event.thing) return `${eventThing(event)} heard`;
  if (DETECTED.has(event.category)) return `${eventThing(event)} detected`;
  return event.summary;
}

export function eventShortTitle(event: ConsoleEvent): string {
  return assistantTitle(event) || eventThing(event);
}

/** A snapshot address asking for a picture of this width, when the recorder's snapshot address can take one. */
export function sizedSnapshotUrl(address: string | null | undefined, width: number): string {
  const a = address ?? '';
  if (a.includes('/v1/media/snapshots/') && a.includes('?') && !a.includes('width=')) return `${a}&width=${width}`;
  return a;
}

/** Where to start playing an event: a little before the first step that saw something. */
export function playFrom(event: ConsoleEvent): number {
  const seen = event.steps.find((s) => (s.by === 'camera' || s.by === 'local_detection') && SEEN_THINGS.has(s.said));
  const at = seen ? Math.max(seen.at_ms, event.occurred_at_ms) : event.occurred_at_ms;
  return at - PLAY_LEAD_MS;
}

export function whatSeenGroup(category: EventCategory | string): WhatSeen {
  const group = WHAT_SEEN.find((g) => g.categories?.includes(category as EventCategory));
  return group ? group.value : 'other';
}

export function matchesWhatSeen(event: ConsoleEvent, group: WhatSeen, find = ''): boolean {
  if (group !== 'all' && whatSeenGroup(event.category) !== group) return false;
  const wanted = find.trim().toLowerCase();
  if (!wanted) return true;
  const vehicle = event.recognised?.vehicle;
  const texts = [
    eventThing(event),
    eventTitle(event),
    event.assistant?.summary,
    ...(event.recognised?.faces ?? []).map((f) => f.name),
    vehicle?.name,
    vehicle?.owner_name,
    vehicle?.plate,
    vehicle?.description,
  ];
  return texts.some((t) => typeof t === 'string' && t.toLowerCase().includes(wanted));
}

// Step texts

function withArticle(text: string): string {
  return /^[aeiou]/i.test(text) ? `an ${text}` : `a ${text}`;
}

function repeat(step: EventStep): string {
  if (step.count <= 1) return '';
  const last = step.last_at_ms != null ? `, last at ${timeLabel(step.last_at_ms)}` : '';
  return `, ${step.count} times${last}`;
}

function percent(step: EventStep): string {
  return step.score != null && step.score > 0 ? ` (${Math.round(step.score * 100)}%)` : '';
}

/** "_", "." and "-" runs as spaces. */
function spaced(said: string): string {
  return said.replace(/[_.-]+/g, ' ').trim();
}

function sound(label: string): string {
  const s = label.toLowerCase();
  return s === 'glass breaking' ? s : withArticle(s);
}

function said(step: EventStep): string {
  if (step.said === 'motion') return 'motion';
  return withArticle(spaced(step.said) || 'event');
}

function sentence(text: string): string {
  return /[.!?]$/.test(text) ? text : `${text}.`;
}

function cameraStepText(step: EventStep): string {
  const maker = step.source ? ` (${own(MAKERS, step.source.toLowerCase()) ?? thingName(step.source)})` : '';
  if (step.said === 'plate') return step.text ? `Camera read the plate${maker}: ${step.text}` : `Camera read the plate${maker}`;
  if (step.said === 'audio_alarm' && step.label) return `Camera heard ${sound(step.label)}${maker}${repeat(step)}`;
  const what = step.label ? withArticle(step.label.toLowerCase()) : said(step);
  return `Camera reported ${what}${maker}${repeat(step)}`;
}

function assistantStepText(step: EventStep): string {
  const name = step.model ? `Assistant (${step.model})` : 'Assistant';
  if (step.said === 'vehicle')
    return step.text ? `${name} looked at the vehicle and its plate: ${step.text}` : `${name} looked at the vehicle and its plate`;
  if (step.said === 'conversation') return `${name}: ${step.text || 'Talked with the visitor'}`;
  const parts = [step.title?.trim(), step.text?.trim()].filter((t): t is string => !!t).map(sentence);
  if (parts.length) return `${name}: ${parts.join(' ')}`;
  switch (step.said) {
    case 'triage':
      return `${name} scored it`;
    case 'notification':
      return `${name} looked at it`;
    case 'talk':
      return `${name} spoke through the camera`;
    default:
      return `${name} reported ${said(step)}`;
  }
}

export function stepText(step: EventStep): string {
  switch (step.by) {
    case 'camera':
      return cameraStepText(step);
    case 'local_detection': {
      const thing = (step.label ?? spaced(step.said)).toLowerCase();
      return `Local detection found ${withArticle(thing)}${percent(step)}${repeat(step)}`;
    }
    case 'sound_detection': {
      const heard = step.label ? sound(step.label) : 'an alarm sound';
      return `Sound recognition on this recorder heard ${heard}${percent(step)}${repeat(step)}`;
    }
    case 'face_recognition': {
      if (!step.text) return 'Face recognition on this recorder looked for a face';
      const alike = step.score != null && step.score > 0 ? `, ${Math.round(step.score * 100)}% alike` : '';
      return `Face recognition on this recorder: ${step.text}${alike}`;
    }
    case 'assistant':
      return assistantStepText(step);
    case 'user':
      return 'Added by a user';
    default:
      return 'Noted by the recorder';
  }
}

export function faceText(face: EventFace): string {
  const p = face.similarity != null && face.similarity > 0 ? `, ${Math.round(face.similarity * 100)}%` : '';
  if (face.match === 'sure' && face.name) return `Face match: ${face.name}${p}`;
  if (face.match === 'possible' && face.name) return `Possibly ${face.name}${p}`;
  return 'A face that is not on file';
}

export function vehicleText(vehicle: EventVehicle): string {
  let head: string;
  if (vehicle.match === 'sure' && vehicle.name) head = `Vehicle: ${vehicle.name}`;
  else if (vehicle.match === 'likely' && vehicle.name) head = `Looks like ${vehicle.name} (not certain)`;
  else if (vehicle.description) head = `Vehicle not on file (${vehicle.description})`;
  else head = 'A vehicle that is not on file';
  const owner = vehicle.match !== 'none' && vehicle.owner_name ? `. Belongs to ${vehicle.owner_name}` : '';
  const plate = vehicle.plate_readable && vehicle.plate ? `Plate ${vehicle.plate}` : 'Plate not readable';
  return `${head}${owner}. ${plate}`;
}

const STARTED: Record<string, string> = {
  doorbell: 'Started when the doorbell was pressed',
  assistant: 'Started by the assistant',
  operator: 'Started by a person',
};

const ENDED: Record<string, string> = {
  goodbye: 'The assistant said goodbye',
  silence: 'Nobody answered any more',
  time: 'It reached the longest a conversation may last',
  stopped: 'Ended by a person',
  operator: 'A person took over',
  restart: 'The recorder restarted',
  failed: 'Something went wrong',
};

export function conversationStartText(startedBy: string): string {
  return own(STARTED, startedBy) ?? '';
}

export function conversationEndText(ended: string | null): string {
  return own(ENDED, ended) || 'It ended';
}

export const URGENCY: Record<string, { text: string; danger: boolean }> = {
  high: { text: 'Urgent', danger: true },
  normal: { text: 'Normal urgency', danger: false },
  low: { text: 'Low urgency', danger: false },
};
