// The core module's recorded-playback classes: the coverage timeline, the
// planner of one camera's player and the shared playback clock. Times are
// milliseconds since the epoch, media times seconds of a video element.
import { loadedCore } from './loader';
import type { CoreModule } from './module';
import { Owned } from './owned';
import type {
  MediaSnapshot,
  PlannerCommand,
  TimeRange,
  TransportMediaState,
  TransportView,
  WindowOutcome,
} from './types';

const orNull = (n: number): number | null => (Number.isNaN(n) ? null : n);

export class CoverageTimeline extends Owned {
  /** Sorted and merged; holes of 2 s or less are not gaps. */
  constructor(ranges: TimeRange[], core: CoreModule = loadedCore()) {
    super(
      core,
      core.call([JSON.stringify(ranges)], (r) => core.exports.timeline_new(r.ptr, r.len)),
      (c, h) => c.exports.timeline_free(h),
      'coverage timeline',
    );
  }

  /** The ranges overlapping the window, each cut to it. */
  clip(fromMs: number, toMs: number): TimeRange[] {
    return JSON.parse(this.core.mustText(this.x.timeline_clip(this.live(), fromMs, toMs))) as TimeRange[];
  }

  recordedMs(fromMs: number, toMs: number): number {
    return this.x.timeline_recorded_ms(this.live(), fromMs, toMs);
  }

  nextStartAfter(ms: number): number | null {
    return orNull(this.x.timeline_next_start_after(this.live(), ms));
  }

  prevEndBefore(ms: number): number | null {
    return orNull(this.x.timeline_prev_end_before(this.live(), ms));
  }
}

export class PlaybackPlanner extends Owned {
  constructor(startMs: number, core: CoreModule = loadedCore()) {
    super(core, core.exports.planner_new(startMs), (c, h) => c.exports.planner_free(h), 'playback planner');
  }

  /** The opening commands, once; an empty list afterwards. */
  takeInitial(): PlannerCommand[] {
    return this.commands(this.x.planner_take_initial(this.live()));
  }

  seek(positionMs: number, snapshot: MediaSnapshot): PlannerCommand[] {
    return this.withSnapshot(snapshot, (s) => this.x.planner_seek(this.live(), positionMs, s.ptr, s.len));
  }

  onWindow(id: number, outcome: WindowOutcome, snapshot: MediaSnapshot, nowMs: number): PlannerCommand[] {
    return this.commands(
      this.core.call([outcome, JSON.stringify(snapshot)], (o, s) =>
        this.x.planner_on_window(this.live(), id >>> 0, o.ptr, o.len, s.ptr, s.len, nowMs),
      ),
    );
  }

  onAppended(snapshot: MediaSnapshot): PlannerCommand[] {
    return this.withSnapshot(snapshot, (s) => this.x.planner_on_appended(this.live(), s.ptr, s.len));
  }

  tick(snapshot: MediaSnapshot, nowMs: number): PlannerCommand[] {
    return this.withSnapshot(snapshot, (s) => this.x.planner_tick(this.live(), s.ptr, s.len, nowMs));
  }

  onWaiting(snapshot: MediaSnapshot): PlannerCommand[] {
    return this.withSnapshot(snapshot, (s) => this.x.planner_on_waiting(this.live(), s.ptr, s.len));
  }

  onPlaying(): PlannerCommand[] {
    return this.commands(this.x.planner_on_playing(this.live()));
  }

  /** Footage ms of a media time of this planner's player. */
  positionMs(mediaSeconds: number): number {
    return this.x.planner_position_ms(this.live(), mediaSeconds);
  }

  private withSnapshot(snapshot: MediaSnapshot, fn: (s: { ptr: number; len: number }) => number): PlannerCommand[] {
    return this.commands(this.core.call([JSON.stringify(snapshot)], fn));
  }

  private commands(ptr: number): PlannerCommand[] {
    return JSON.parse(this.core.mustText(ptr)) as PlannerCommand[];
  }
}

export class PlaybackTransport extends Owned {
  constructor(startMs: number, nowMs: number, core: CoreModule = loadedCore()) {
    super(core, core.exports.transport_new(startMs, nowMs), (c, h) => c.exports.transport_free(h), 'playback transport');
  }

  setCoverage(ranges: TimeRange[]): void {
    this.core.call([JSON.stringify(ranges)], (r) => this.x.transport_set_coverage(this.live(), r.ptr, r.len));
  }

  setEarliest(ms: number): void {
    this.x.transport_set_earliest(this.live(), ms);
  }

  setMediaState(state: TransportMediaState): void {
    this.core.call([state], (s) => this.x.transport_set_media_state(this.live(), s.ptr, s.len));
  }

  setPlaying(playing: boolean, nowMs: number): void {
    this.x.transport_set_playing(this.live(), playing ? 1 : 0, nowMs);
  }

  stepSpeed(direction: number): void {
    this.x.transport_step_speed(this.live(), direction);
  }

  setSpeed(speed: number): void {
    this.x.transport_set_speed(this.live(), speed);
  }

  seek(ms: number, nowMs: number): void {
    this.x.transport_seek(this.live(), ms, nowMs);
  }

  goLive(nowMs: number): void {
    this.x.transport_go_live(this.live(), nowMs);
  }

  onMediaTime(ms: number, nowMs: number): void {
    this.x.transport_on_media_time(this.live(), ms, nowMs);
  }

  onSkip(ms: number, nowMs: number): void {
    this.x.transport_on_skip(this.live(), ms, nowMs);
  }

  /** `nextMs`: where the footage may go on (the planner's `next_ms`). */
  onEndOfFootage(ms: number, nextMs: number, nowMs: number): void {
    this.x.transport_on_end_of_footage(this.live(), ms, nextMs, nowMs);
  }

  tick(nowMs: number): void {
    this.x.transport_tick(this.live(), nowMs);
  }

  view(nowMs: number): TransportView {
    return JSON.parse(this.core.mustText(this.x.transport_view(this.live(), nowMs))) as TransportView;
  }
}
