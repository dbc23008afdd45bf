// Pan-tilt-zoom, talk and the doorbell conversation of a live camera.
import type { EventConversation } from '../wasm';
import { answer, flag, isObject, needed, record, str, text } from './decode';
import { p, type Requests } from './request';

export interface PtzPreset {
  token: string;
  /** May be empty. */
  name: string;
}

export interface TalkInfo {
  supported: boolean;
  via: string;
  detail?: string;
}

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

type LineSpeaker = EventConversation['lines'][number]['by'];
const LINE_SPEAKERS = new Set<unknown>(['visitor', 'assistant', 'told_owner']);

function conversationOf(x: unknown): EventConversation | null {
  if (!isObject(x) || (x.state !== 'active' && x.state !== 'ended')) return null;
  const started = timeMs(x.started_at);
  if (started == null) return null;
  const lines: EventConversation['lines'] = [];
  for (const line of Array.isArray(x.lines) ? x.lines : []) {
    if (!isObject(line) || !LINE_SPEAKERS.has(line.by) || typeof line.text !== 'string') continue;
    const at = timeMs(line.at);
    if (at == null) continue;
    lines.push({ at_ms: at, by: line.by as LineSpeaker, text: line.text });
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

const ptzPreset = record<PtzPreset>({ token: needed(text, 'token'), name: str });
const talkInfo = record<TalkInfo>({ supported: flag, via: str, detail: text });

export function liveApi({ get, post, del, list }: Requests) {
  return {
    ptzMove: (camera: string, pan: number, tilt: number, zoom = 0) =>
      post(p`/v1/cameras/${camera}/ptz/move`, { pan, tilt, zoom }),
    ptzStop: (camera: string) => post(p`/v1/cameras/${camera}/ptz/stop`, {}),
    ptzHome: (camera: string) => post(p`/v1/cameras/${camera}/ptz/home`, {}),
    ptzPresets: (camera: string) => list(p`/v1/cameras/${camera}/ptz/presets`, ptzPreset, 'presets'),
    ptzGoto: (camera: string, preset: string) => post(p`/v1/cameras/${camera}/ptz/presets/${preset}/goto`, {}),
    ptzSavePreset: (camera: string, name: string) => post(p`/v1/cameras/${camera}/ptz/presets`, { name }),
    talkInfo: (camera: string) => get(p`/v1/cameras/${camera}/talk`, answer(talkInfo, 'talk support')),
    getConversation: (camera: string) => get(p`/v1/cameras/${camera}/conversation`, cameraConversation),
    startConversation: (camera: string, opening?: string | null) => {
      const words = opening?.trim() ?? '';
      return post(p`/v1/cameras/${camera}/conversation`, words ? { opening: words } : {}, cameraConversation);
    },
    endConversation: async (camera: string): Promise<void> => {
      await del(p`/v1/cameras/${camera}/conversation`);
    },
  };
}
