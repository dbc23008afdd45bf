import { act, cleanup, render } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const players: { url: string; onFatal: () => void; stopped: boolean }[] = [];
let libraryPlays = true;
vi.mock('./hlsPlayer', () => ({
  hlsLibrarySupported: () => libraryPlays,
  nativeHlsSupported: () => false,
  playWithLibrary: (url: string, _video: HTMLVideoElement, { onFatal }: { onFatal: () => void }) => {
    const player = { url, onFatal, stopped: false };
    players.push(player);
    return { stop: () => (player.stopped = true) };
  },
  playNatively: () => ({ stop: () => {} }),
}));

const { LiveVideo } = await import('./LiveVideo');

describe('LiveVideo over HLS', () => {
  const backend = { liveIce: null, raw: vi.fn() };
  beforeEach(() => {
    vi.useFakeTimers();
    players.length = 0;
    libraryPlays = true;
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  const fail = () => act(() => players.at(-1)!.onFatal());
  /** How long after a fatal error the next player starts. */
  async function retryAfter(): Promise<number> {
    const before = players.length;
    fail();
    let waited = 0;
    while (players.length === before && waited < 120_000) {
      await act(async () => {
        await vi.advanceTimersByTimeAsync(1_000);
      });
      waited += 1_000;
    }
    return waited;
  }

  it('backs off 5, 10, 20, 40, 60, 60 s, and starts again from 5 s once the video plays', async () => {
    const states: string[] = [];
    const { container } = render(<LiveVideo backend={backend} url="/hls/a/index.m3u8" path="a" backoff onState={(s) => states.push(s)} />);
    const waits = [];
    for (let i = 0; i < 6; i++) waits.push(await retryAfter());
    expect(waits).toEqual([5_000, 10_000, 20_000, 40_000, 60_000, 60_000]);
    expect(players.slice(0, -1).every((p) => p.stopped)).toBe(true);

    act(() => {
      container.querySelector('video')!.dispatchEvent(new Event('playing'));
    });
    expect(await retryAfter()).toBe(5_000);
    expect(states.slice(0, 3)).toEqual(['connecting', 'error', 'connecting']);
    expect(container.textContent).toBe('Connecting');
  });

  it('retries every 5 s without back-off', async () => {
    render(<LiveVideo backend={backend} url="/hls/a/index.m3u8" path="a" />);
    expect([await retryAfter(), await retryAfter(), await retryAfter()]).toEqual([5_000, 5_000, 5_000]);
  });

  it('keeps playing when the backend renews its session', () => {
    const { rerender } = render(<LiveVideo backend={backend} url="/hls/a/index.m3u8" path="a" />);
    rerender(<LiveVideo backend={backend} url="/hls/a/index.m3u8" path="a" onState={() => {}} />);
    expect(players).toHaveLength(1);
  });

  it('stays in error, without a retry, when no way to play HLS exists', async () => {
    libraryPlays = false;
    const states: string[] = [];
    const { container } = render(<LiveVideo backend={backend} url="/hls/a/index.m3u8" path="a" onState={(s) => states.push(s)} />);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(120_000);
    });
    expect(players).toHaveLength(0);
    expect(states).toEqual(['connecting', 'error']);
    expect(container.textContent).toBe('Reconnecting');
  });
});
