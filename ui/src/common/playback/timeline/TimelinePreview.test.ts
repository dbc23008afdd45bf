import { describe, expect, it } from 'vitest';
import { TimelinePreview, type PreviewEnv, type StillTarget } from './TimelinePreview';

/** A fake clock and a recorder whose still requests the test answers by hand. */
function rig() {
  let now = 0;
  const timers = new Map<number, { at: number; fn: () => void }>();
  let nextTimer = 1;
  const requests: { target: StillTarget; answer: (status: number) => Promise<void>; signal: AbortSignal }[] = [];
  const revoked: string[] = [];
  let urls = 0;
  const env: PreviewEnv = {
    now: () => now,
    setTimer: (fn, ms) => {
      timers.set(nextTimer, { at: now + ms, fn });
      return nextTimer++;
    },
    clearTimer: (id) => timers.delete(id as number),
    makeUrl: () => `blob:${++urls}`,
    revokeUrl: (url) => revoked.push(url),
    onChange: () => {},
    fetchStill: (target, signal) =>
      new Promise<Blob>((resolve, reject) => {
        signal.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
        requests.push({
          target,
          signal,
          answer: async (status) => {
            if (status === 200) resolve(new Blob(['jpeg']));
            else reject({ kind: 'server', status });
            await Promise.resolve();
            await Promise.resolve();
          },
        });
      }),
  };
  const preview = new TimelinePreview(env);
  /** Moves the clock, firing timers in order. */
  const advance = async (ms: number) => {
    const end = now + ms;
    for (;;) {
      const due = [...timers].filter(([, t]) => t.at <= end).sort((a, b) => a[1].at - b[1].at)[0];
      if (!due) break;
      timers.delete(due[0]);
      now = due[1].at;
      due[1].fn();
      await Promise.resolve();
      await Promise.resolve();
    }
    now = end;
  };
  return { preview, requests, revoked, advance, at: () => now };
}

const still = (atMs: number, cameraId = 'cam', mask = 0): StillTarget => ({ cameraId, atMs, mask });

describe('preview stills', () => {
  it('waits 140 ms while resting, shows the exact still, and marks the last one stale while the next loads', async () => {
    const r = rig();
    r.preview.want(still(1_000), 'rest');
    await r.advance(139);
    expect(r.requests).toHaveLength(0);
    await r.advance(1);
    expect(r.requests).toHaveLength(1);
    await r.advance(100);
    await r.requests[0].answer(200);
    expect(r.preview.shown(still(1_000), 'rest')).toEqual({ url: 'blob:1', stale: false });
    r.preview.want(still(3_000), 'rest');
    expect(r.preview.shown(still(3_000), 'rest')).toEqual({ url: 'blob:1', stale: true });
    expect(r.preview.shown(still(3_000), 'held')).toBeNull();
    expect(r.preview.shown(still(3_000, 'other'), 'rest')).toBeNull();
  });

  it.each([
    // [answer time, patience after]
    [100, 400],
    [300, 600],
    [1_000, 1_600],
  ])('an answer in %i ms sets the patience to %i ms', async (elapsed, patience) => {
    const r = rig();
    r.preview.want(still(1_000), 'rest');
    await r.advance(140 + elapsed);
    await r.requests[0].answer(200);
    expect(r.preview.patience).toBe(patience);
  });

  it('aborts a slow request nobody wants any more, and at 1,600 ms waits for the pointer to rest', async () => {
    const r = rig();
    // Teach it 1,600 ms of patience.
    r.preview.want(still(0), 'follow');
    await r.advance(1_000);
    await r.requests[0].answer(200);
    r.preview.want(still(2_000), 'follow');
    await r.advance(1);
    r.preview.want(still(4_000), 'follow');
    await r.advance(1_598);
    r.preview.want(still(5_000), 'follow');
    expect(r.requests[1].signal.aborted).toBe(false);
    await r.advance(1);
    expect(r.requests[1].signal.aborted).toBe(true);
    expect(r.preview.waitsForPauses).toBe(true);
    // Following a drag now starts only 140 ms after the target last changed.
    await r.advance(138);
    expect(r.requests).toHaveLength(2);
    await r.advance(1);
    expect(r.requests).toHaveLength(3);
  });

  it.each([
    // [status, not asked again for, no request at all for]
    [404, 30_000, 0],
    [504, 5_000, 15_000],
    [500, 5_000, 5_000],
  ])('after a %i the still waits %i ms and every still %i ms', async (status, missMs, quietMs) => {
    const r = rig();
    r.preview.want(still(1_000), 'rest');
    await r.advance(140);
    await r.requests[0].answer(status);
    expect(r.preview.shown(still(1_000), 'rest')).toBeNull();
    // Another still: held back by the quiet spell only.
    r.preview.want(still(9_000), 'rest');
    await r.advance(Math.max(140, quietMs) - 1);
    expect(r.requests).toHaveLength(1);
    await r.advance(1);
    expect(r.requests).toHaveLength(2);
    await r.requests[1].answer(200);
    // The missed one again: asked only once its miss has run out.
    const rewant = () => {
      r.preview.want(null, 'rest');
      r.preview.want(still(1_000), 'rest');
    };
    const missedUntil = 140 + missMs;
    if (missedUntil - 1 > r.at()) {
      await r.advance(missedUntil - 1 - r.at());
      rewant();
      await r.advance(1);
      expect(r.requests).toHaveLength(2);
    }
    rewant();
    await r.advance(140);
    expect(r.requests).toHaveLength(3);
  });

  it('asks for nothing once a hover is held, and disposing revokes every picture', async () => {
    const r = rig();
    r.preview.want(still(1_000), 'rest');
    await r.advance(140);
    await r.requests[0].answer(200);
    r.preview.want(still(5_000), 'held');
    await r.advance(10_000);
    expect(r.requests).toHaveLength(1);
    expect(r.preview.shown(still(5_000), 'held')).toBeNull();
    expect(r.preview.shown(still(1_000), 'held')).toEqual({ url: 'blob:1', stale: false });
    r.preview.dispose();
    expect(r.revoked).toEqual(['blob:1']);
  });
});
