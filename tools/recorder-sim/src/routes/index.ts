// Every route module, in one list: a new resource is a file beside this one
// and one line here.
import type { Router } from '../router.js';
import alerts from './alerts.js';
import auth from './auth.js';
import cameras from './cameras.js';
import events from './events.js';
import footage from './footage.js';
import health from './health.js';
import memory from './memory.js';
import settings from './settings.js';
import storage from './storage.js';
import system from './system.js';

export const ROUTE_MODULES: ((r: Router) => void)[] = [auth, system, settings, cameras, events, alerts, storage, health, footage, memory];
