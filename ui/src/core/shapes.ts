// The answer shapes several API methods share: each fills in what a screen
// relies on, so a recorder that leaves a list out never breaks a screen.
import type { EventConversation } from './wasm';
import { fill, fillMember, isObject, items, type Wire } from './wire';

export interface CameraConversation {
  available: boolean;
  reason: string | null;
  active: boolean;
  event_id: string | null;
  conversation: EventConversation | null;
}

function trimmedOrNull(x: unknown): string | null {
  if (typeof x !== 'string') return null;
  const t = x.trim();
  return t === '' ? null : t;
}

function timeMs(x: unknown): number | null {
  if (typeof x !== 'string') return null;
  const ms = Date.parse(x);
  return Number.isNaN(ms) ? null : ms;
}

const LINE_SPEAKERS = new Set(['visitor', 'assistant', 'told_owner']);

function conversationOf(x: unknown): EventConversation | null {
  if (!isObject(x) || (x.state !== 'active' && x.state !== 'ended')) return null;
  const started = timeMs(x.started_at);
  if (started == null) return null;
  const lines: EventConversation['lines'] = [];
  for (const line of Array.isArray(x.lines) ? x.lines : []) {
    if (!isObject(line) || !LINE_SPEAKERS.has(line.by as string) || typeof line.text !== 'string') continue;
    const at = timeMs(line.at);
    if (at == null) continue;
    lines.push({ at_ms: at, by: line.by as EventConversation['lines'][number]['by'], text: line.text });
  }
  return {
    state: x.state,
    started_by: typeof x.started_by === 'string' ? x.started_by : 'operator',
    started_at_ms: started,
    ended_at_ms: timeMs(x.ended_at),
    ended: trimmedOrNull(x.ended),
    model: trimmedOrNull(x.model),
    lines,
  };
}

export function cameraConversation(answer: unknown): CameraConversation {
  const a = isObject(answer) ? answer : {};
  const conversation = conversationOf(a.conversation);
  return {
    available: a.available === true,
    reason: trimmedOrNull(a.reason),
    active: a.active === true && conversation != null,
    event_id: typeof a.event_id === 'string' ? a.event_id : null,
    conversation,
  };
}

export const digestSettings = (a: unknown): Wire =>
  fill(a, { destinations: [], last_day: '', last_result: '', next_run_at: null });

export const assistantApproval = (a: unknown): Wire => {
  const out = fill(a, {});
  out.model = fill(out.model, { also: [], effects: [] });
  return out;
};

export const assistantQuestion = (a: unknown): Wire => fillMember(fill(a, { choices: [] }), 'about', { picture_ids: [] });

export const conversationItem = (a: unknown): Wire => {
  const out = fill(a, {});
  if (out.question != null) out.question = assistantQuestion(out.question);
  if (out.approval != null) out.approval = assistantApproval(out.approval);
  return out;
};

export const memoryProfile = (a: unknown): Wire =>
  fill(a, { pictures: [], faces: 0, trust: 'confirmed', seen_count: 0, seen_days: 0 });

export const memoryInstruction = (a: unknown): Wire => fill(a, { profile_ids: [], camera_ids: [] });

export const zoneSet = (a: unknown): Wire => fill(a, { zones: [] });

export const notificationTarget = (a: unknown): Wire =>
  fillMember(fill(a, {}), 'rules', { event_types: [], camera_ids: [], quiet_hours: null });

export interface SystemAlerts {
  items: Wire[];
  open_count: number;
  unacknowledged_count: number;
  available: boolean;
}

export const EMPTY_SYSTEM_ALERTS: SystemAlerts = { items: [], open_count: 0, unacknowledged_count: 0, available: false };

export function systemAlerts(a: unknown): SystemAlerts {
  if (!isObject(a) || !Array.isArray(a.items)) return { ...EMPTY_SYSTEM_ALERTS, items: [] };
  return {
    items: items(a).map((item) => fill(item, { attrs: {} })),
    open_count: typeof a.open_count === 'number' ? a.open_count : 0,
    unacknowledged_count: typeof a.unacknowledged_count === 'number' ? a.unacknowledged_count : 0,
    available: true,
  };
}

export const systemSettings = (a: unknown): Wire => (isObject(a) && isObject(a.settings) ? a.settings : a);

export const volumeTest = (a: unknown): Wire => fill(a, { refusals: [], warnings: [] });
