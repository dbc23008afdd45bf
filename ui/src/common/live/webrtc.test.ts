import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { soundlessWebRtcPaths } from './retry';
import { PLAY_WITHIN_MS, startWebRtc, type WebRtcEnd } from './webrtc';

// A peer connection that gathers at once and accepts any answer.
class FakePeer extends EventTarget {
  static last: FakePeer;
  iceGatheringState = 'complete';
  connectionState = 'new';
  localDescription: { sdp: string } | null = null;
  remote: unknown = null;
  closed = false;
  gatherForever = false;
  constructor() {
    super();
    FakePeer.last = this;
  }
  addTransceiver() {}
  async createOffer() {
    return { type: 'offer', sdp: 'v=0 offer' };
  }
  async setLocalDescription(d: { sdp: string }) {
    this.localDescription = d;
  }
  async setRemoteDescription(d: unknown) {
    this.remote = d;
  }
  close() {
    this.closed = true;
  }
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((a, b) => ((resolve = a), (reject = b)));
  return { promise, resolve, reject };
}

const flush = async () => {
  for (let i = 0; i < 10; i++) await Promise.resolve();
};

describe('a WebRTC session', () => {
  let calls: [string, string, unknown][];
  let answer: ReturnType<typeof deferred<unknown>>;
  let ends: WebRtcEnd[];
  let video: HTMLVideoElement;
  const backend = {
    raw: (method: string, path: string, body?: unknown) => {
      calls.push([method, path, body]);
      return method === 'POST' ? answer.promise : Promise.resolve(null);
    },
  };
  const start = () => startWebRtc(backend, [], 'front', video, (why) => ends.push(why));

  beforeEach(() => {
    vi.useFakeTimers();
    vi.stubGlobal('RTCPeerConnection', FakePeer);
    vi.stubGlobal('MediaStream', class {});
    calls = [];
    ends = [];
    answer = deferred();
    video = document.createElement('video');
    video.muted = true;
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    soundlessWebRtcPaths.clear();
  });

  it('posts one offer and sets the answer; its teardown deletes the session', async () => {
    const stop = start();
    await flush();
    expect(calls).toEqual([['POST', '/v1/live/webrtc', { path: 'front', sdp: 'v=0 offer' }]]);
    answer.resolve({ id: 's 1', sdp: 'v=0 answer' });
    await flush();
    expect(FakePeer.last.remote).toEqual({ type: 'answer', sdp: 'v=0 answer' });
    stop();
    expect(calls.at(-1)).toEqual(['DELETE', '/v1/live/webrtc/s%201', undefined]);
    expect(ends).toEqual([]);
  });

  it.each([
    ['a refused request', () => answer.reject(new Error('404')), 'refused'],
    ['an answer without an id', () => answer.resolve({ sdp: 'x' }), 'refused'],
  ])('%s ends the session as refused', async (_, answerWith, expected) => {
    start();
    await flush();
    answerWith();
    await flush();
    expect(ends).toEqual([expected]);
    expect(FakePeer.last.closed).toBe(true);
  });

  it('sends no offer when torn down while gathering, and deletes a late answer', async () => {
    FakePeer.prototype.iceGatheringState = 'gathering';
    const early = start();
    early();
    await vi.advanceTimersByTimeAsync(2_000);
    expect(calls).toEqual([]);
    FakePeer.prototype.iceGatheringState = 'complete';

    const late = start();
    await flush();
    late();
    answer.resolve({ id: 'late', sdp: 'x' });
    await flush();
    expect(calls.map(([m, p]) => `${m} ${p}`)).toEqual(['POST /v1/live/webrtc', 'DELETE /v1/live/webrtc/late']);
    expect(ends).toEqual([]);
  });

  it('ends as refused when nothing plays within 12 s, and as lost when it played before failing', async () => {
    start();
    await flush();
    answer.resolve({ id: 'a', sdp: 'x' });
    await vi.advanceTimersByTimeAsync(PLAY_WITHIN_MS - 100);
    expect(ends).toEqual([]);
    await vi.advanceTimersByTimeAsync(100);
    expect(ends).toEqual(['refused']);
    expect(calls.at(-1)?.slice(0, 2)).toEqual(['DELETE', '/v1/live/webrtc/a']);

    answer = deferred();
    start();
    await flush();
    answer.resolve({ id: 'b', sdp: 'x' });
    await flush();
    video.dispatchEvent(new Event('playing'));
    await vi.advanceTimersByTimeAsync(PLAY_WITHIN_MS * 2);
    FakePeer.last.connectionState = 'failed';
    FakePeer.last.dispatchEvent(new Event('connectionstatechange'));
    expect(ends).toEqual(['refused', 'lost']);
  });

  it('plays a soundless answer on a muted picture, and ends an unmuted one for sound', async () => {
    start();
    await flush();
    answer.resolve({ id: 'm', sdp: 'x', sound_left_out: true });
    await flush();
    expect(ends).toEqual([]);
    expect(soundlessWebRtcPaths.has('front')).toBe(true);

    video.muted = false;
    answer = deferred();
    start();
    await flush();
    answer.resolve({ id: 'u', sdp: 'x', sound_left_out: true });
    await flush();
    expect(ends).toEqual(['sound']);
    expect(calls.at(-1)?.slice(0, 2)).toEqual(['DELETE', '/v1/live/webrtc/u']);
  });
});
