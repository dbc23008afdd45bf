// One camera's recorded footage in a video element: the hands of a playback
// planner. It fetches the footage windows the planner asks for, feeds them to
// one source buffer in order, moves the playhead and reports back; the
// planner decides everything else.
import { objectAddress, releaseObjectAddress } from '../../core/address';
import { mimeFromInit, PlaybackPlanner } from '../../core/wasm';
import type { MediaSnapshot, PlannerCommand, WindowOutcome } from '../../core/wasm';
import { BufferRoom } from './bufferRoom';
import { count } from './probe';

export type PlayerState = 'loading' | 'playing' | 'buffering' | 'failed';

export interface PlayerHooks {
  /** The address of a footage window; it may carry the session token, so it is only ever fetched. */
  windowUrl: (startMs: number, durationS: number) => string;
  onState?: (state: PlayerState) => void;
  onTime?: (footageMs: number) => void;
  onSkip?: (toMs: number) => void;
  /** `nextMs`: the start of the window after the one that ended the footage, where it may go on. */
  onEndOfFootage?: (atMs: number, nextMs: number) => void;
}

type Op = { kind: 'append'; bytes: Uint8Array; offset: number | null } | { kind: 'evict'; end: number };

// The planner is driven at this pace; its own rules are written for it.
const TICK_MS = 250;
// A ready state of HAVE_FUTURE_DATA or more: the element holds media beyond the playhead.
const HAVE_FUTURE_DATA = 3;
// The source's duration, far beyond any media time a player reaches (its
// timeline starts 8 days before the footage it opens at). Left to the
// appends, the duration would be the buffered end: a move of the playhead
// past it would be cut short, and an element that reached it would count as
// ended, so that the next play() started over at 0.
export const SOURCE_DURATION_S = 2 ** 31;

type SourceClass = typeof MediaSource;

function mediaSourceClass(): { cls: SourceClass; managed: boolean } | null {
  if (typeof MediaSource === 'function') return { cls: MediaSource, managed: false };
  const managed = (globalThis as { ManagedMediaSource?: SourceClass }).ManagedMediaSource;
  return typeof managed === 'function' ? { cls: managed, managed: true } : null;
}

export class RecordedPlayer {
  private readonly video: HTMLVideoElement;
  private readonly hooks: PlayerHooks;
  private planner: PlaybackPlanner;
  private readonly sourceClass: SourceClass | null;
  private source: MediaSource | null = null;
  private buffer: SourceBuffer | null = null;
  private objectUrl: string | null = null;
  private readonly fetches = new Map<number, AbortController>();
  private readonly bodies = new Map<number, Uint8Array>();
  private ops: Op[] = [];
  private readonly room = new BufferRoom();
  private timer: ReturnType<typeof setInterval> | null = null;
  private dead = false;
  private wantPlaying = true;
  /** What the element holds is not the position (a seek's footage is on its way): it must not play on. */
  private held = false;

  constructor(video: HTMLVideoElement, startMs: number, hooks: PlayerHooks) {
    this.video = video;
    this.hooks = hooks;
    this.planner = this.newPlanner(startMs);
    count('players');
    video.addEventListener('waiting', this.onWaiting);
    video.addEventListener('playing', this.onPlaying);
    video.muted = true;
    const found = mediaSourceClass();
    this.sourceClass = found?.cls ?? null;
    if (!found) {
      this.state('failed');
      return;
    }
    const source = new found.cls();
    this.source = source;
    this.objectUrl = objectAddress(source);
    count('objectUrls');
    source.addEventListener('sourceopen', this.onSourceOpen, { once: true });
    if (found.managed) video.disableRemotePlayback = true;
    video.src = this.objectUrl;
    this.state('loading');
  }

  seek(ms: number): void {
    if (this.dead) return;
    this.run(this.planner.seek(ms, this.snapshot()));
  }

  setPlaying(playing: boolean): void {
    if (this.dead) return;
    this.wantPlaying = playing;
    if (playing) this.play();
    else this.video.pause();
  }

  setRate(rate: number): void {
    if (!this.dead && this.video.playbackRate !== rate) this.video.playbackRate = rate;
  }

  destroy(): void {
    if (this.dead) return;
    this.dead = true;
    count('players', -1);
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
    for (const controller of this.fetches.values()) controller.abort();
    this.fetches.clear();
    this.bodies.clear();
    this.ops = [];
    this.video.removeEventListener('waiting', this.onWaiting);
    this.video.removeEventListener('playing', this.onPlaying);
    this.buffer?.removeEventListener('updateend', this.onUpdateEnd);
    this.source?.removeEventListener('sourceopen', this.onSourceOpen);
    // Without its source the element lets go of the media once reloaded.
    this.video.removeAttribute('src');
    this.video.load();
    if (this.objectUrl !== null) {
      releaseObjectAddress(this.objectUrl);
      count('objectUrls', -1);
      this.objectUrl = null;
    }
    this.freePlanner();
  }

  private newPlanner(startMs: number): PlaybackPlanner {
    count('coreObjects');
    return new PlaybackPlanner(startMs);
  }

  private freePlanner(): void {
    this.planner.free();
    count('coreObjects', -1);
  }

  private readonly onSourceOpen = () => {
    if (this.dead || !this.source) return;
    this.source.duration = SOURCE_DURATION_S;
    this.run(this.planner.takeInitial());
    this.timer = setInterval(this.tick, TICK_MS);
  };

  private readonly tick = () => {
    if (this.dead) return;
    if (this.room.mayRetry(this.snapshot())) this.retryRefused();
    this.run(this.planner.tick(this.snapshot(), Date.now()));
    if (this.dead) return;
    if (!this.video.paused && this.video.readyState >= HAVE_FUTURE_DATA) {
      this.hooks.onTime?.(this.planner.positionMs(this.video.currentTime));
    }
  };

  private readonly onWaiting = () => {
    if (!this.dead) this.run(this.planner.onWaiting(this.snapshot()));
  };

  private readonly onPlaying = () => {
    if (!this.dead) this.run(this.planner.onPlaying());
  };

  private snapshot(): MediaSnapshot {
    const ranges = this.video.buffered;
    const buffered: [number, number][] = [];
    for (let i = 0; i < ranges.length; i++) buffered.push([ranges.start(i), ranges.end(i)]);
    return {
      current_time: this.video.currentTime,
      buffered,
      playback_rate: this.video.playbackRate,
      appending: this.ops.length > 0 || (this.buffer?.updating ?? false),
    };
  }

  private run(commands: PlannerCommand[]): void {
    for (const command of commands) {
      if (this.dead) return;
      this.carryOut(command);
    }
  }

  private carryOut(command: PlannerCommand): void {
    switch (command.cmd) {
      case 'abort_fetch':
        this.abortAll();
        break;
      case 'fetch':
        void this.fetchWindow(command.id, command.start_ms, command.duration_s);
        break;
      case 'append': {
        const bytes = this.bodies.get(command.id);
        if (!bytes) break; // aborted before it could be appended
        this.bodies.delete(command.id);
        this.ops.push({ kind: 'append', bytes, offset: command.timestamp_offset });
        this.pump();
        break;
      }
      case 'evict':
        if (command.end !== null) {
          this.ops.push({ kind: 'evict', end: command.end });
          this.pump();
        }
        break;
      case 'set_current_time':
        this.held = false;
        if (command.t !== null) this.video.currentTime = command.t;
        if (this.wantPlaying) this.play();
        break;
      case 'hold':
        this.held = true;
        this.video.pause();
        break;
      case 'state':
        this.state(command.state);
        break;
      case 'end_of_footage':
        this.hooks.onEndOfFootage?.(command.at_ms, command.next_ms);
        break;
      case 'skip':
        this.hooks.onSkip?.(command.to_ms);
        break;
      case 'recreate':
        this.restartAt(command.start_ms);
        break;
    }
  }

  private abortAll(): void {
    for (const controller of this.fetches.values()) controller.abort();
    this.fetches.clear();
    this.bodies.clear();
    // The operation the buffer is carrying out stays at the head, so that its
    // "updateend" still moves the queue on.
    this.ops = this.buffer?.updating && this.ops.length > 0 ? [this.ops[0]] : [];
    this.room.forget();
  }

  /** A position this planner's media timeline can't hold: a new planner there, on an emptied buffer. */
  private restartAt(startMs: number): void {
    this.abortAll();
    this.freePlanner();
    this.planner = this.newPlanner(startMs);
    if (this.buffer) {
      this.ops.push({ kind: 'evict', end: Infinity });
      this.pump();
    }
    this.run(this.planner.takeInitial());
  }

  private async fetchWindow(id: number, startMs: number, durationS: number): Promise<void> {
    const controller = new AbortController();
    this.fetches.set(id, controller);
    count('fetches');
    let outcome: WindowOutcome;
    let body: Uint8Array | null = null;
    try {
      const response = await fetch(this.hooks.windowUrl(startMs, durationS), {
        credentials: 'same-origin',
        signal: controller.signal,
      });
      if (response.status === 404) outcome = 'empty';
      else if (!response.ok) outcome = 'failed';
      else {
        body = new Uint8Array(await response.arrayBuffer());
        outcome = body.length === 0 ? 'empty' : 'data';
      }
      if (outcome !== 'data') void response.body?.cancel().catch(() => {});
    } catch {
      // An aborted request ends silently: whoever aborted it has moved on.
      if (controller.signal.aborted) return;
      outcome = 'failed';
    }
    if (this.dead || this.fetches.get(id) !== controller) return;
    this.fetches.delete(id);
    if (outcome === 'data' && body) this.bodies.set(id, body);
    this.run(this.planner.onWindow(id, outcome, this.snapshot(), Date.now()));
  }

  private pump(): void {
    const source = this.source;
    if (this.dead || !source || source.readyState !== 'open' || this.buffer?.updating) return;
    const op = this.ops[0];
    if (!op || this.room.holding()) return;
    try {
      if (op.kind === 'evict') {
        if (!this.buffer) {
          this.ops.shift();
          this.pump();
          return;
        }
        this.buffer.remove(0, op.end);
        return;
      }
      const buffer = this.buffer ?? this.openBuffer(source, op.bytes);
      if (!buffer) return;
      if (op.offset !== null) buffer.timestampOffset = op.offset;
      if (!this.tryAppend(buffer, op.bytes)) return;
      count('appends');
    } catch {
      this.fail();
    }
  }

  /** Appends, or hands a refusal for want of room to `room`; false when nothing was started. */
  private tryAppend(buffer: SourceBuffer, bytes: Uint8Array): boolean {
    try {
      buffer.appendBuffer(bytes as Uint8Array<ArrayBuffer>);
      this.room.appended();
      return true;
    } catch (error) {
      if (!(error instanceof DOMException) || error.name !== 'QuotaExceededError') throw error;
      count('quotaRefusals');
      const behind = this.room.refused(this.snapshot());
      if (behind !== null) {
        // Room behind the playhead first; the same window is tried again after it.
        this.ops.unshift({ kind: 'evict', end: behind });
        this.pump();
      }
      return false;
    }
  }

  /** The held window, once the buffer has drained: free what lies behind and try again. */
  private retryRefused(): void {
    const behind = this.room.releaseBehind(this.snapshot());
    if (behind !== null) this.ops.unshift({ kind: 'evict', end: behind });
    this.pump();
  }

  private openBuffer(source: MediaSource, bytes: Uint8Array): SourceBuffer | null {
    const mime = mimeFromInit(bytes);
    if (mime === null || !this.sourceClass?.isTypeSupported(mime)) {
      this.fail();
      return null;
    }
    const buffer = source.addSourceBuffer(mime);
    count('sourceBuffers');
    buffer.mode = 'segments';
    buffer.addEventListener('updateend', this.onUpdateEnd);
    this.buffer = buffer;
    return buffer;
  }

  private readonly onUpdateEnd = () => {
    if (this.dead) return;
    const done = this.ops.shift();
    if (done?.kind === 'append') this.run(this.planner.onAppended(this.snapshot()));
    this.pump();
  };

  private fail(): void {
    this.ops = [];
    this.room.forget();
    this.state('failed');
  }

  private play(): void {
    if (this.held) return;
    this.video.play().catch(() => {
      // Refused by autoplay rules or interrupted by a new source: the element stays as it is.
    });
  }

  private state(state: PlayerState): void {
    this.hooks.onState?.(state);
  }
}
