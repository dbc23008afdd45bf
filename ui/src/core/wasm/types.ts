// Shapes the core module exchanges with the page, as JSON.

/** The console's sign-in session, stored under "torvena.session". */
export interface ConsoleSession {
  token: string;
  expires_at_ms: number;
  username: string;
  is_admin: boolean;
  must_change_password: boolean;
}

export type ApiErrorKind =
  | 'invalid_credentials'
  | 'unauthorized'
  | 'no_session'
  | 'server'
  | 'malformed'
  | 'network';

/** Every failed request. `status` comes with "server", `message` with "server", "malformed" and "network". */
export interface ApiError {
  kind: ApiErrorKind;
  status?: number;
  message?: string;
}

/** A typed call of the core client. */
export type Call =
  | { call: 'login'; username: string; password: string }
  | { call: 'change_password'; current_password: string; new_password: string }
  | { call: 'refresh' }
  | { call: 'cameras' }
  | { call: 'coverage'; camera_id: string; from_ms: number; to_ms: number }
  | {
      call: 'events';
      limit: number;
      camera_id?: string | null;
      before_ms?: number | null;
      after_ms?: number | null;
      profile_id?: string | null;
      plate?: string | null;
      alerts?: boolean;
    };

/** What the request layer sends for the core client. */
export interface RequestDescription {
  method: string;
  path: string;
  headers: [string, string][];
  body: string | null;
}

export interface CameraSummary {
  id: string;
  path: string;
  label: string;
  online: boolean;
}

export interface TimeRange {
  start_ms: number;
  end_ms: number;
}

export interface EventStep {
  at_ms: number;
  by: string;
  source: string | null;
  said: string;
  label: string | null;
  score: number | null;
  model: string | null;
  title: string | null;
  text: string | null;
  urgency: string | null;
  count: number;
  last_at_ms: number | null;
}

export interface EventAssistant {
  task: string;
  title: string | null;
  summary: string;
  urgency: string | null;
  score: number | null;
  category: string | null;
  model: string;
  at_ms: number | null;
}

export interface EventFace {
  box: [number | null, number | null, number | null, number | null];
  match: string;
  profile_id: string | null;
  name: string | null;
  similarity: number | null;
}

export interface EventVehicle {
  match: string;
  how: string | null;
  profile_id: string | null;
  name: string | null;
  owner_id: string | null;
  owner_name: string | null;
  plate: string | null;
  plate_readable: boolean;
  description: string | null;
  model: string | null;
}

export interface EventRecognition {
  faces: EventFace[];
  vehicle: EventVehicle | null;
}

export interface EventConversation {
  state: 'active' | 'ended';
  started_by: string;
  started_at_ms: number;
  ended_at_ms: number | null;
  ended: string | null;
  model: string | null;
  lines: { at_ms: number; by: 'visitor' | 'assistant' | 'told_owner'; text: string }[];
}

export type EventCategory =
  | 'person'
  | 'vehicle'
  | 'package'
  | 'animal'
  | 'object'
  | 'doorbell'
  | 'bookmark'
  | 'talk'
  | 'system'
  | 'motion'
  | 'other';

/** An event as the screens show it. */
export interface ConsoleEvent {
  id: string;
  camera_id: string;
  type_id: string;
  category: EventCategory;
  label: string;
  summary: string;
  critical: boolean;
  occurred_at_ms: number;
  severity: string;
  source: string;
  acknowledged: boolean;
  acknowledged_by: string | null;
  note: string | null;
  clip_id: string | null;
  thumbnail_url: string | null;
  snapshot_url: string | null;
  audio_url: string | null;
  thing: string | null;
  reports: number;
  last_at_ms: number | null;
  steps: EventStep[];
  assistant: EventAssistant | null;
  best_snapshot_url: string | null;
  recognised: EventRecognition | null;
  face_snapshot_url: string | null;
  vehicle_snapshot_url: string | null;
  conversation: EventConversation | null;
}

export type TypedAnswer =
  | { kind: 'session'; data: ConsoleSession }
  | { kind: 'cameras'; data: CameraSummary[] }
  | { kind: 'coverage'; data: TimeRange[] }
  | { kind: 'events'; data: ConsoleEvent[] };

export interface Grid {
  cols: number;
  rows: number;
}

/** The digital zoom of a tile; the identity is {scale: 1, tx: 0, ty: 0}. */
export interface Viewport {
  scale: number;
  tx: number;
  ty: number;
}

export interface RulerTick {
  t_ms: number;
  major: boolean;
  label: string;
}

export type CameraState = 'online' | 'degraded' | 'offline';

/** The video element as the planner sees it. */
export interface MediaSnapshot {
  current_time: number;
  buffered: [number, number][];
  playback_rate?: number;
  appending?: boolean;
}

/** What the planner asks the recorded player to do, in order. */
export type PlannerCommand =
  | { cmd: 'abort_fetch' }
  | { cmd: 'fetch'; id: number; start_ms: number; duration_s: number }
  | { cmd: 'append'; id: number; timestamp_offset: number | null }
  | { cmd: 'set_current_time'; t: number | null }
  /** Keep the element from playing on until the playhead is moved: what it holds is not the position. */
  | { cmd: 'hold' }
  | { cmd: 'evict'; end: number | null }
  | { cmd: 'state'; state: 'loading' | 'playing' | 'buffering' | 'failed' }
  /** `next_ms`: the start of the window after the one that ended the footage, where it may go on. */
  | { cmd: 'end_of_footage'; at_ms: number; next_ms: number }
  | { cmd: 'skip'; to_ms: number }
  /** The position lies before what this player's media timeline can hold: start a new player there. */
  | { cmd: 'recreate'; start_ms: number };

export type WindowOutcome = 'data' | 'empty' | 'failed';

export interface TransportView {
  position_ms: number;
  playing: boolean;
  speed: number | null;
  live: boolean;
  in_gap: boolean;
  buffering: boolean;
}

export type TransportMediaState = 'loading' | 'playing' | 'failed' | 'none';
