// Test support: console events made in one line.
import { afterAll, beforeAll } from 'vitest';
import type { ConsoleEvent } from './wasm';

/** Runs the file's tests in this time zone, then puts the old one back. */
export function pinTimeZone(zone: string): void {
  const before = process.env.TZ;
  beforeAll(() => void (process.env.TZ = zone));
  afterAll(() => {
    if (before === undefined) delete process.env.TZ;
    else process.env.TZ = before;
  });
}

export const NOON = Date.UTC(2024, 4, 1, 12, 0, 0);

export function consoleEvent(fields: Partial<ConsoleEvent>): ConsoleEvent {
  return {
    id: 'e', camera_id: 'c', type_id: 'person', category: 'person', label: 'Person', summary: 'Person detected', critical: false,
    occurred_at_ms: NOON, severity: '', source: '', acknowledged: false, acknowledged_by: null, note: null, clip_id: null,
    thumbnail_url: null, snapshot_url: null, audio_url: null, thing: null, reports: 1, last_at_ms: null, steps: [],
    assistant: null, best_snapshot_url: null, recognised: null, face_snapshot_url: null, vehicle_snapshot_url: null,
    conversation: null, ...fields,
  };
}

/** `count` events a second apart, newest first, ids "e0", "e1", ... */
export function eventRun(count: number, newestMs = NOON, fields: Partial<ConsoleEvent> = {}): ConsoleEvent[] {
  return Array.from({ length: count }, (_, i) => consoleEvent({ id: `e${i}`, occurred_at_ms: newestMs - i * 1000, ...fields }));
}
