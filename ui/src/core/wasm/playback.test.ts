// @vitest-environment node
// The playback engine of the built core module driven the way the console
// drives it, against a scripted video element and recorder: windows are
// fetched, appended and played, holes crossed or skipped, the end reached.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../testing';
import { CoverageTimeline, PlaybackPlanner, PlaybackTransport } from './playback';
import type { MediaSnapshot, PlannerCommand, TimeRange } from './types';

const T0 = Date.UTC(2023, 10, 14, 12, 0, 0);
const DAY = 86_400_000;
const NOW0 = T0 + 3_600_000;
// Three recorded stretches with a 1 s hole and a 10 s hole between them, and
// one old minute nine days before.
const FOOTAGE: [number, number][] = [
  [T0 - 9 * DAY, T0 - 9 * DAY + 60_000],
  [T0, T0 + 60_000],
  [T0 + 61_000, T0 + 120_000],
  [T0 + 130_000, T0 + 200_000],
];
const COVERAGE: TimeRange[] = FOOTAGE.map(([s, e]) => ({ start_ms: s, end_ms: e }));

/** What the recorder answers for a window: the recorded pieces inside it. */
function windowOf(startMs: number, durationS: number): [number, number][] {
  const end = startMs + durationS * 1000;
  return FOOTAGE.filter(([s, e]) => s < end && e > startMs).map(([s, e]) => [Math.max(s, startMs), Math.min(e, end)]);
}

/** A video element in miniature: a playhead over buffered media that plays at a rate. */
class ScriptedVideo {
  currentTime = 0;
  rate = 1;
  buffered: [number, number][] = [];
  /** Held by the player until the playhead is moved. */
  held = false;

  append(offset: number, startMs: number, pieces: [number, number][]) {
    for (const [s, e] of pieces) this.add(offset + (s - startMs) / 1000, offset + (e - startMs) / 1000);
  }

  evict(end: number) {
    this.buffered = this.buffered.flatMap(([s, e]): [number, number][] => (e <= end ? [] : [[Math.max(s, end), e]]));
  }

  snapshot(): MediaSnapshot {
    return { current_time: this.currentTime, buffered: this.buffered.map(([s, e]) => [s, e]), playback_rate: this.rate };
  }

  /** Plays for `ms` of wall time; false when the playhead has nothing to play. */
  advance(ms: number): boolean {
    const range = this.buffered.find(([s, e]) => s <= this.currentTime + 1e-9 && this.currentTime < e);
    if (!range || this.held) return false;
    this.currentTime = Math.min(range[1], this.currentTime + (ms / 1000) * this.rate);
    return true;
  }

  private add(s: number, e: number) {
    const all = [...this.buffered, [s, e] as [number, number]].sort((a, b) => a[0] - b[0]);
    const merged: [number, number][] = [];
    for (const r of all) {
      const last = merged[merged.length - 1];
      if (last && r[0] <= last[1] + 1e-6) last[1] = Math.max(last[1], r[1]);
      else merged.push([r[0], r[1]]);
    }
    this.buffered = merged;
  }
}

/** The recorded player and playback controller, reduced to what the engine needs. */
class Harness {
  now = NOW0;
  video = new ScriptedVideo();
  planner: PlaybackPlanner;
  transport: PlaybackTransport;
  log: PlannerCommand[] = [];
  playing = false;
  /** Window starts the recorder answers as empty although the footage exists. */
  missing: [number, number] | null = null;
  private requests = new Map<number, number>();
  private bodies = new Map<number, { start: number; pieces: [number, number][] }>();

  constructor(startMs: number) {
    this.transport = new PlaybackTransport(startMs, this.now);
    this.transport.setEarliest(FOOTAGE[0][0]);
    this.transport.seek(startMs, this.now);
    this.transport.setCoverage(COVERAGE);
    this.planner = new PlaybackPlanner(startMs);
    this.run(this.planner.takeInitial());
  }

  seek(ms: number) {
    this.transport.seek(ms, this.now);
    this.run(this.planner.seek(ms, this.video.snapshot()));
  }

  setSpeed(direction: number) {
    this.transport.stepSpeed(direction);
    this.video.rate = this.transport.view(this.now).speed ?? 1;
  }

  position() {
    return this.transport.view(this.now).position_ms;
  }

  commands(kind: PlannerCommand['cmd']) {
    return this.log.filter((c) => c.cmd === kind);
  }

  /** Runs `seconds` of wall time in steps of 50 ms. */
  play(seconds: number) {
    for (let step = 0; step < seconds * 20; step++) {
      this.now += 50;
      this.answerRequests();
      const moving = this.video.advance(50);
      if (moving !== this.playing) {
        this.playing = moving;
        this.run(moving ? this.planner.onPlaying() : this.planner.onWaiting(this.video.snapshot()));
      }
      if (step % 5 === 4) this.run(this.planner.tick(this.video.snapshot(), this.now));
      if (step % 4 === 3) {
        if (this.playing) this.transport.onMediaTime(this.planner.positionMs(this.video.currentTime), this.now);
        this.transport.tick(this.now);
      }
    }
  }

  private answerRequests() {
    for (const [id, start] of [...this.requests]) {
      this.requests.delete(id);
      const lost = this.missing !== null && start >= this.missing[0] && start < this.missing[1];
      const pieces = lost ? [] : windowOf(start, 15);
      if (pieces.length) this.bodies.set(id, { start, pieces });
      this.run(this.planner.onWindow(id, pieces.length ? 'data' : 'empty', this.video.snapshot(), this.now));
    }
  }

  private run(commands: PlannerCommand[]) {
    for (const c of commands) {
      this.log.push(c);
      switch (c.cmd) {
        case 'abort_fetch':
          this.requests.clear();
          this.bodies.clear();
          break;
        case 'fetch':
          this.requests.set(c.id, c.start_ms);
          break;
        case 'append': {
          const body = this.bodies.get(c.id);
          this.bodies.delete(c.id);
          if (body && c.timestamp_offset != null) this.video.append(c.timestamp_offset, body.start, body.pieces);
          this.run(this.planner.onAppended(this.video.snapshot()));
          break;
        }
        case 'set_current_time':
          if (c.t != null) this.video.currentTime = c.t;
          this.video.held = false;
          break;
        case 'hold':
          // A paused element: it fires "playing" again once it moves.
          this.video.held = true;
          this.playing = false;
          break;
        case 'evict':
          if (c.end != null) this.video.evict(c.end);
          break;
        case 'state':
          this.transport.setMediaState(c.state === 'playing' ? 'playing' : c.state === 'failed' ? 'failed' : 'loading');
          break;
        case 'end_of_footage': {
          this.transport.onEndOfFootage(c.at_ms, c.next_ms, this.now);
          // The controller then sends the player to where the clock went.
          const view = this.transport.view(this.now);
          if (!view.live && !view.in_gap) this.run(this.planner.seek(view.position_ms, this.video.snapshot()));
          break;
        }
        case 'skip':
          this.transport.onSkip(c.to_ms, this.now);
          break;
        case 'recreate':
          // The player starts over with a new media timeline at that point.
          this.planner.free();
          this.video = new ScriptedVideo();
          this.video.rate = this.transport.view(this.now).speed ?? 1;
          this.requests.clear();
          this.bodies.clear();
          this.planner = new PlaybackPlanner(c.start_ms);
          this.run(this.planner.takeInitial());
          break;
      }
    }
  }
}

beforeAll(loadCore);

describe('recorded playback, scripted', () => {
  it('opens and plays along with the clock', () => {
    const h = new Harness(T0 + 10_000);
    h.play(20);
    expect(h.commands('fetch')[0]).toEqual({ cmd: 'fetch', id: 1, start_ms: T0 + 10_000, duration_s: 15 });
    expect(h.position()).toBeGreaterThan(T0 + 29_000);
    expect(h.position()).toBeLessThanOrEqual(T0 + 30_100);
    expect(h.commands('skip')).toEqual([]);
    expect(h.transport.view(h.now)).toMatchObject({ playing: true, live: false, in_gap: false });
  });

  it('crosses a 1 s hole silently and skips a 10 s one', () => {
    const h = new Harness(T0 + 50_000);
    h.play(20);
    expect(h.position()).toBeGreaterThan(T0 + 70_000);
    expect(h.position()).toBeLessThan(T0 + 72_000);
    expect(h.commands('skip')).toEqual([]);
    expect(h.commands('end_of_footage')).toEqual([]);
    h.seek(T0 + 110_000);
    h.play(15);
    expect(h.commands('skip')).toEqual([{ cmd: 'skip', to_ms: T0 + 130_000 }]);
    expect(h.position()).toBeGreaterThan(T0 + 130_000);
    expect(h.position()).toBeLessThan(T0 + 137_000);
  });

  it('lands on the footage after a seek into a gap', () => {
    const h = new Harness(T0 + 10_000);
    h.play(3);
    h.seek(T0 + 125_000);
    h.play(3);
    expect(h.commands('skip')).toEqual([{ cmd: 'skip', to_ms: T0 + 130_000 }]);
    expect(h.position()).toBeGreaterThanOrEqual(T0 + 130_000);
    expect(h.transport.view(h.now).in_gap).toBe(false);
  });

  it('goes on after a window that came back empty inside recorded time', () => {
    const h = new Harness(T0 + 10_000);
    h.missing = [T0 + 20_000, T0 + 30_000];
    h.play(30);
    // The window from 24 s was lost: the end at 25 s leads to the window after it, at 39 s.
    expect(h.commands('end_of_footage')).toEqual([{ cmd: 'end_of_footage', at_ms: T0 + 25_000, next_ms: T0 + 39_000 }]);
    expect(h.position()).toBeGreaterThan(T0 + 50_000);
    expect(h.position()).toBeLessThan(T0 + 56_000);
  });

  it('reports the end of footage once and goes live', () => {
    const h = new Harness(T0 + 190_000);
    h.play(20);
    expect(h.commands('end_of_footage')).toEqual([{ cmd: 'end_of_footage', at_ms: T0 + 200_000, next_ms: T0 + 215_100 }]);
    expect(h.transport.view(h.now)).toMatchObject({ live: true, playing: true });
    expect(h.position()).toBe(h.now);
  });

  it('steps the speed and keeps the clock with the video', () => {
    const h = new Harness(T0 + 130_000);
    h.play(2);
    const before = h.position();
    h.setSpeed(+1);
    h.setSpeed(+1);
    expect(h.transport.view(h.now).speed).toBe(4);
    h.play(10);
    expect(h.position() - before).toBeGreaterThan(36_000);
    expect(h.position() - before).toBeLessThan(42_000);
    h.setSpeed(-1);
    expect(h.transport.view(h.now).speed).toBe(2);
  });

  it('plays a seek to before the planner origin with a new player', () => {
    const h = new Harness(T0 + 10_000);
    h.play(3);
    h.seek(T0 - 9 * DAY + 5_000);
    expect(h.commands('recreate')).toEqual([{ cmd: 'recreate', start_ms: T0 - 9 * DAY + 5_000 }]);
    h.play(10);
    expect(h.playing).toBe(true);
    expect(h.position()).toBeGreaterThan(T0 - 9 * DAY + 13_000);
    expect(h.position()).toBeLessThan(T0 - 9 * DAY + 16_000);
  });
});

describe('CoverageTimeline', () => {
  it('answers nothing as null and clips to the window', () => {
    const timeline = new CoverageTimeline([
      { start_ms: 3500, end_ms: 4000 },
      { start_ms: 0, end_ms: 1000 },
      { start_ms: 4500, end_ms: 4500 },
    ]);
    expect(timeline.clip(500, 3800)).toEqual([
      { start_ms: 500, end_ms: 1000 },
      { start_ms: 3500, end_ms: 3800 },
    ]);
    expect(timeline.recordedMs(500, 3800)).toBe(800);
    expect(timeline.nextStartAfter(3500)).toBeNull();
    // Times are rounded half away from zero first.
    expect(timeline.nextStartAfter(3499.4)).toBe(3500);
    expect(timeline.nextStartAfter(3499.5)).toBeNull();
    expect(timeline.prevEndBefore(999)).toBeNull();
    expect(timeline.prevEndBefore(4000)).toBe(4000);
    timeline.free();
    expect(() => timeline.clip(0, 1)).toThrow('This coverage timeline has been released.');
  });
});
