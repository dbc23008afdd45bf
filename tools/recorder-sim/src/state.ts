// Everything the simulated recorder knows, in one object that a reset
// builds afresh from the fixtures, with times relative to the moment of the
// reset. Route modules read and change it; nothing else keeps recorder data.
import { seedCameras, type SimCamera } from './fixtures/cameras.js';
import { seedEvents, seedRecorderAlerts, type RecorderAlert, type SimEvent } from './fixtures/events.js';
import { seedFootage, type FootageSegment } from './fixtures/footage.js';
import { seedMemory, type Memory } from './fixtures/memory.js';
import { seedClips, type ClipsSide } from './fixtures/clips.js';
import { seedSettings } from './fixtures/settings.js';
import { seedRecorderInfo, type RecorderInfo } from './fixtures/recorder_info.js';
import { seedNotifications, type NotificationsSide } from './fixtures/notifications.js';
import { seedAudit, seedRemote, type AuditSide, type RemoteSide } from './fixtures/remote.js';
import { seedRetentionSettings, seedStorageSide, type StorageSide } from './fixtures/storage_side.js';
import { seedDevices, seedReleaseFeed, seedSetup, type SetupState, type SimDevice, type SimReleaseFeed } from './fixtures/setup.js';
import { seedForecast, seedHealth, seedVolumes, type SimVolume } from './fixtures/storage.js';
import { seedHealthSide, type HealthSide } from './fixtures/health_side.js';
import { seedUsers, type SimUser } from './fixtures/users.js';
import type { Json } from './http.js';
import { rfc3339 } from './http.js';
import { Sessions } from './sessions.js';

export interface RecorderIdentity {
  recorder_id: string;
  version: string;
  setup_required: boolean;
}

/** What the simulator was started with; a reset keeps it. */
export interface StartOptions extends RecorderIdentity {
  /** "console" (the default) or "manager": the small health and forecast answers the manager's tray tests pin. */
  fixtures: 'console' | 'manager';
}

export interface SimState {
  identity: RecorderIdentity;
  paired: boolean;
  /** Between a restart request and the test advancing the "restart" machine. */
  restarting: boolean;
  started_at: string;
  /** How many times the recorder has started since the reset (0 at first). */
  boots: number;
  users: SimUser[];
  sessions: Sessions;
  cameras: SimCamera[];
  events: SimEvent[];
  /** A recorder that does not know the events list's upper time bound ignores it. */
  eventSwitches: { ignoreBefore: boolean };
  footage: FootageSegment[];
  memory: Memory;
  /** How many picture adds to Memory fail from now on. */
  memoryFailures: number;
  recorderAlerts: RecorderAlert[];
  volumes: SimVolume[];
  /** Camera assignments, footage moves, folders to add, usage, recording rules and camera streams. */
  storage: StorageSide;
  clips: ClipsSide;
  /** The answers of `/v1/health` and `/v1/storage/forecast`; tests may replace them whole. */
  health: Json;
  forecast: Json;
  /** Self-checks, the recorder's log and the load history's hole. */
  healthSide: HealthSide;
  settings: Record<string, string>;
  /** Preferences per user id. */
  prefs: Map<string, Json>;
  /** The first-run set-up's pairing code and the "Find my recorder" switch. */
  setup: SetupState;
  /** What the ONVIF discovery probe finds. */
  devices: SimDevice[];
  releaseFeed: SimReleaseFeed;
  /** Identity, network, updates and sign-in devices, as the settings pages read them. */
  recorderInfo: RecorderInfo;
  /** Notification destinations (secrets kept, never answered) and the daily summary. */
  notifications: NotificationsSide;
  /** The link to the maker's cloud service and its remote viewers. */
  remote: RemoteSide;
  /** Where the audit log is sent. */
  audit: AuditSide;
  nextId: number;
}

export function freshState(options: StartOptions, sessions: Sessions, now = Date.now()): SimState {
  const manager = options.fixtures === 'manager';
  const cameras = seedCameras(now, !manager);
  const notRecording = cameras.filter((c) => c.health.recording_state === 'stopped').length;
  const volumes = seedVolumes(now);
  const forecast = seedForecast(now, volumes);
  sessions.clear();
  return {
    identity: { recorder_id: options.recorder_id, version: options.version, setup_required: options.setup_required },
    paired: false,
    restarting: false,
    started_at: rfc3339(now),
    boots: 0,
    users: seedUsers(),
    sessions,
    cameras,
    events: seedEvents(now),
    eventSwitches: { ignoreBefore: false },
    footage: seedFootage(now),
    memory: seedMemory(),
    memoryFailures: 0,
    recorderAlerts: seedRecorderAlerts(now),
    volumes,
    storage: seedStorageSide(cameras.map((c) => c.id)),
    clips: seedClips(now),
    health: manager ? { overall: 'healthy', cameras_total: cameras.length } : seedHealth(cameras.length, notRecording),
    forecast: manager
      ? { volumes: forecast.volumes.map(({ volume_id, days_until_full }) => ({ volume_id, days_until_full })) }
      : forecast,
    settings: { ...seedSettings(), ...seedRetentionSettings(now) },
    prefs: new Map(),
    setup: seedSetup(),
    devices: seedDevices(),
    releaseFeed: seedReleaseFeed(),
    recorderInfo: seedRecorderInfo(now, options.recorder_id, options.version),
    healthSide: seedHealthSide(now),
    notifications: seedNotifications(),
    remote: seedRemote(),
    audit: seedAudit(),
    nextId: 100,
  };
}

/** A new id with this prefix, unique for the simulator's run. */
export const newId = (state: SimState, prefix: string) => `${prefix}-${state.nextId++}`;

export const userById = (state: SimState, id: string) => state.users.find((u) => u.id === id);
