// @vitest-environment node
// The player's queue against a scripted element, media source and recorder:
// what it does when the browser refuses a window for want of room, and what
// a seek or `destroy` leaves behind. The browser tests play real footage.
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadCore } from '../../core/testing';
import { RecordedPlayer, SOURCE_DURATION_S, type PlayerState } from './RecordedPlayer';

vi.mock('../../core/wasm', async (original) => ({
  ...(await original<typeof import('../../core/wasm')>()),
  mimeFromInit: () => 'video/mp4; codecs="avc1.64001E,mp4a.40.2"',
}));

const START = 1_700_000_000_000;
const ORIGIN_S = 691_200; // media time of the start position
const WINDOW_S = 15;

class FakeVideo extends EventTarget {
  currentTime = 0;
  playbackRate = 1;
  paused = true;
  readyState = 4;
  muted = false;
  src = '';
  disableRemotePlayback = false;
  ranges: [number, number][] = [];
  get buffered() {
    const r = this.ranges;
    return { length: r.length, start: (i: number) => r[i][0], end: (i: number) => r[i][1] };
  }
  add(from: number, to: number) {
    const all = [...this.ranges, [from, to] as [number, number]].sort((a, b) => a[0] - b[0]);
    this.ranges = all.reduce<[number, number][]>((out, [s, e]) => {
      const last = out.at(-1);
      if (last && s <= last[1]) last[1] = Math.max(last[1], e);
      else out.push([s, e]);
      return out;
    }, []);
  }
  play() {
    if (this.paused) queueMicrotask(() => this.dispatchEvent(new Event('playing')));
    this.paused = false;
    return Promise.resolve();
  }
  pause() {
    this.paused = true;
  }
  load() {}
  removeAttribute(name: string) {
    if (name === 'src') this.src = '';
  }
}

class FakeBuffer extends EventTarget {
  updating = false;
  mode = '';
  timestampOffset = 0;
  appends = 0;
  offsets: number[] = [];
  removed: number[] = [];
  /** How many of the next appends are refused for want of room. */
  refuse = 0;
  constructor(private readonly video: FakeVideo) {
    super();
  }
  appendBuffer() {
    if (this.refuse > 0) {
      this.refuse--;
      throw new DOMException('the buffer is full', 'QuotaExceededError');
    }
    this.appends++;
    this.offsets.push(this.timestampOffset);
    this.video.add(this.timestampOffset, this.timestampOffset + WINDOW_S);
    this.finish();
  }
  remove(_from: number, to: number) {
    this.removed.push(to);
    this.video.ranges = this.video.ranges.filter(([, e]) => e > to).map(([s, e]) => [Math.max(s, to), e]);
    this.finish();
  }
  private finish() {
    this.updating = true;
    setTimeout(() => {
      this.updating = false;
      this.dispatchEvent(new Event('updateend'));
    }, 1);
  }
}

let video: FakeVideo;
let buffer: FakeBuffer | null;
let windows: { start: number; signal: AbortSignal }[];
let states: PlayerState[];

class FakeSource extends EventTarget {
  readyState = 'open';
  duration = NaN;
  static isTypeSupported = () => true;
  addSourceBuffer() {
    buffer = new FakeBuffer(video);
    return buffer;
  }
}

beforeAll(loadCore);

beforeEach(() => {
  vi.useFakeTimers({ now: START });
  video = new FakeVideo();
  buffer = null;
  windows = [];
  states = [];
  vi.stubGlobal('MediaSource', FakeSource);
  vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:source');
  vi.spyOn(URL, 'revokeObjectURL').mockReturnValue(undefined);
  vi.stubGlobal('fetch', (url: string, init: RequestInit) => {
    const start = Date.parse(new URL(url, 'https://r').searchParams.get('start')!);
    windows.push({ start, signal: init.signal! });
    return new Promise<Response>((resolve, reject) => {
      init.signal!.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
      setTimeout(() => resolve(new Response(new Uint8Array(1000))), 10);
    });
  });
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function open(): RecordedPlayer {
  const player = new RecordedPlayer(video as unknown as HTMLVideoElement, START, {
    windowUrl: (start, duration) => `/playback/get?start=${new Date(start).toISOString()}&duration=${duration}`,
    onState: (s) => states.push(s),
  });
  const source = (player as unknown as { source: FakeSource }).source;
  source.dispatchEvent(new Event('sourceopen'));
  return player;
}

describe('the recorded player', () => {
  it('holds the old footage while a seek loads, then moves the playhead once, to the target', async () => {
    const player = open();
    const source = (player as unknown as { source: FakeSource }).source;
    expect(source.duration).toBe(SOURCE_DURATION_S);
    await vi.advanceTimersByTimeAsync(200);
    expect(video.paused).toBe(false);
    const moves: number[] = [];
    let time = video.currentTime;
    Object.defineProperty(video, 'currentTime', { get: () => time, set: (t: number) => moves.push((time = t)) });
    const asked = windows.length;
    player.seek(START + 600_000);
    expect(video.paused).toBe(true);
    player.setPlaying(true);
    expect(video.paused).toBe(true);
    await vi.advanceTimersByTimeAsync(15);
    expect(moves).toEqual([ORIGIN_S + 600]);
    expect(video.paused).toBe(false);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(windows.slice(asked).map((w) => (w.start - START) / 1000)).toEqual([600, 614]);
    player.destroy();
  });

  it('frees behind the playhead when the buffer is full, then holds fetching until it has drained', async () => {
    const player = open();
    await vi.advanceTimersByTimeAsync(300);
    expect(buffer!.appends).toBe(2); // 30 s ahead of the playhead at 1×, the second asked on the first tick
    video.currentTime = ORIGIN_S + 20;
    buffer!.refuse = 2;
    await vi.advanceTimersByTimeAsync(500);
    // Refused, room made behind the playhead, refused again: held.
    expect(buffer!.removed).toEqual([ORIGIN_S + 10]);
    const asked = windows.length;
    await vi.advanceTimersByTimeAsync(2_000);
    expect(windows.length).toBe(asked);
    expect(buffer!.appends).toBe(2);
    // Half of what was ahead has played: the held window goes in, and fetching goes on.
    video.currentTime = ORIGIN_S + 25;
    await vi.advanceTimersByTimeAsync(1_000);
    expect(buffer!.appends).toBeGreaterThan(2);
    expect(windows.length).toBeGreaterThan(asked);
    expect(states).not.toContain('failed');
    player.destroy();
  });

  it('a seek during a download never appends the abandoned body, and destroy lets go of everything', async () => {
    const player = open();
    await vi.advanceTimersByTimeAsync(5);
    expect(windows).toHaveLength(1);
    player.seek(START + 3_600_000);
    expect(windows[0].signal.aborted).toBe(true);
    await vi.advanceTimersByTimeAsync(30);
    expect(buffer!.offsets[0]).toBe(ORIGIN_S + 3_600);
    expect(buffer!.offsets.every((offset) => offset >= ORIGIN_S + 3_600)).toBe(true);
    const before = windows.length;
    player.destroy();
    expect(video.src).toBe('');
    await vi.advanceTimersByTimeAsync(5_000);
    expect(windows).toHaveLength(before);
    expect(() => player.seek(START)).not.toThrow();
  });
});
