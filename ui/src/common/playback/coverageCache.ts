// Each shown camera's recorded ranges as the controller keeps them: the
// normalised list clipped to [0, now + 1 day] and the timeline built from it.
// Answers are joined to what is known (an incremental refresh) or replace it
// (a full one); a late answer never overwrites a newer one.
import { CoverageTimeline } from '../../core/wasm';
import type { TimeRange } from '../../core/wasm';
import { count } from './probe';

// Ranges a camera's clock puts into the future are kept up to this far ahead.
export const KEEP_AHEAD_MS = 86_400_000;

interface Entry {
  ranges: TimeRange[];
  timeline: CoverageTimeline;
  /** The number of the request whose answer is held. */
  asked: number;
}

export class CoverageCache {
  private readonly entries = new Map<string, Entry>();
  private asked = 0;
  // Replaced timelines wait for `freeRetired`, which the owner calls once the
  // page shows the new ones, so that nothing on screen reads a freed one.
  private retired: CoverageTimeline[] = [];

  has(cameraId: string): boolean {
    return this.entries.has(cameraId);
  }

  /** Numbers a request, so that its answer can be told apart from a later one's. */
  ask(): number {
    return ++this.asked;
  }

  /** Takes an answer in; false when a newer answer is already held. */
  apply(cameraId: string, asked: number, answer: TimeRange[], incremental: boolean, now: number): boolean {
    const old = this.entries.get(cameraId);
    if (old && old.asked > asked) return false;
    const joined = incremental && old ? [...old.ranges, ...answer] : answer;
    const timeline = new CoverageTimeline(joined);
    count('coreObjects');
    const ranges = timeline.clip(0, now + KEEP_AHEAD_MS);
    this.entries.set(cameraId, { ranges, timeline, asked });
    if (old) this.release(old);
    return true;
  }

  /** Forgets every camera not in `keep`; true when one was forgotten. */
  keepOnly(keep: ReadonlySet<string>): boolean {
    let changed = false;
    for (const [id, entry] of this.entries) {
      if (keep.has(id)) continue;
      this.entries.delete(id);
      this.release(entry);
      changed = true;
    }
    return changed;
  }

  /** All ranges of these cameras together, or null while one of them is not known yet. */
  rangesOf(cameraIds: readonly string[]): TimeRange[] | null {
    const all: TimeRange[] = [];
    for (const id of cameraIds) {
      const entry = this.entries.get(id);
      if (!entry) return null;
      all.push(...entry.ranges);
    }
    return all;
  }

  timelines(): Map<string, CoverageTimeline> {
    return new Map([...this.entries].map(([id, e]) => [id, e.timeline]));
  }

  freeRetired(): void {
    for (const timeline of this.retired) timeline.free();
    count('coreObjects', -this.retired.length);
    this.retired = [];
  }

  clear(): void {
    this.keepOnly(new Set());
    this.freeRetired();
  }

  private release(entry: Entry): void {
    this.retired.push(entry.timeline);
  }
}
