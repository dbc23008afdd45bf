// Every route module, in one list: a new resource is a file beside this one
// and one line here.
import type { Router } from '../router.js';
import aiChat from './ai_chat.js';
import aiConnections from './ai_connections.js';
import aiMemoryNotes from './ai_memory_notes.js';
import alerts from './alerts.js';
import backup from './backup.js';
import auth from './auth.js';
import cameras from './cameras.js';
import cameraChanges from './camera_changes.js';
import cameraUpkeep from './camera_upkeep.js';
import cameraZones from './camera_zones.js';
import clips from './clips.js';
import cameraState from './camera_state.js';
import cases from './cases.js';
import caseChat from './case_chat.js';
import caseExports from './case_exports.js';
import discovery from './discovery.js';
import doorbell from './doorbell.js';
import events from './events.js';
import extensions from './extensions.js';
import footage from './footage.js';
import health from './health.js';
import healthHistory from './health_history.js';
import live from './live.js';
import memory from './memory.js';
import memoryPictures from './memory_pictures.js';
import mqtt from './mqtt.js';
import notifications from './notifications.js';
import playback from './playback.js';
import ptz from './ptz.js';
import recorderInfo from './recorder_info.js';
import recording from './recording.js';
import release from './release.js';
import remote from './remote.js';
import settings from './settings.js';
import sharedMedia from './shared_media.js';
import setup from './setup.js';
import storage from './storage.js';
import storageMoves from './storage_moves.js';
import streamAddresses from './stream_addresses.js';
import system from './system.js';
import talk from './talk.js';
import tiles from './tiles.js';
import timelapse from './timelapse.js';
import users from './users.js';
import devicesPairing from './devices_pairing.js';

export const ROUTE_MODULES: ((r: Router) => void)[] = [
  aiChat,
  aiConnections,
  aiMemoryNotes,
  auth,
  system,
  settings,
  cameras,
  cameraChanges,
  cameraUpkeep,
  cameraZones,
  streamAddresses,
  events,
  alerts,
  storage,
  storageMoves,
  recording,
  clips,
  timelapse,
  extensions,
  health,
  healthHistory,
  setup,
  discovery,
  release,
  cameraState,
  live,
  playback,
  ptz,
  talk,
  doorbell,
  tiles,
  recorderInfo,
  notifications,
  remote,
  footage,
  memory,
  memoryPictures,
  mqtt,
  backup,
  users,
  devicesPairing,
  sharedMedia,
  cases,
  caseExports,
  caseChat,
];
