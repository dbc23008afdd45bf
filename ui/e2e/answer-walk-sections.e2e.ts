// Odd answers on the watching sections: for each GET route a section reads
// and each change the simulator makes of that route's answer, the section
// stays whole (see support/answerWalk.ts). The console state's own routes are
// walked on the live screen, which reads them all.
import type { Page } from '@playwright/test';
import { walkPlaces, type WalkPlace } from './support/answerWalk';
import { expect } from './support/test';

const shown = (selector: string) => async (page: Page) => {
  await expect(page.locator(selector).first()).toBeVisible();
};

// A section that reads only the console state's routes is walked over the ones it shows.
const only = (...routes: RegExp[]) => (path: string) => routes.some((r) => r.test(path));
const CAMERAS = /^\/v1\/cameras$/;
const PREFS = /^\/v1\/me\/prefs$/;

const PLACES: [string, WalkPlace, number][] = [
  ['live, with the console state', { address: '/#/live', ready: shown('.live-screen'), walks: () => true }, 4],
  ['playback', { address: '/#/playback', ready: shown('.pb-screen'), walks: only(CAMERAS, PREFS, /^\/v1\/recording-policies$/) }, 1],
  ['search', { address: '/#/search', ready: shown('.search-screen') }, 1],
  ['map', { address: '/#/map', ready: shown('[data-section="map"]'), walks: only(CAMERAS, PREFS) }, 1],
  ['assistant', { address: '/#/assistant', ready: shown('[data-section="assistant"]') }, 1],
  ['alerts', { address: '/#/alerts', ready: shown('.alerts-screen-head'), walks: only(/^\/v1\/system\/alerts$/, /^\/v1\/events$/) }, 1],
];

walkPlaces(PLACES);
