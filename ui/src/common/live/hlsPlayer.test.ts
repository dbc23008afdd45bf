import { afterEach, describe, expect, it, vi } from 'vitest';

const made: { url?: string; destroyed: boolean }[] = [];
class FakeHls {
  static Events = { MANIFEST_PARSED: 'parsed', ERROR: 'error' };
  static isSupported = () => true;
  record = { url: undefined as string | undefined, destroyed: false };
  constructor() {
    made.push(this.record);
  }
  on() {}
  loadSource(url: string) {
    this.record.url = url;
  }
  attachMedia() {}
  destroy() {
    this.record.destroyed = true;
  }
}
vi.mock('hls.js/light', () => ({ default: FakeHls }));

const { hlsLibrarySupported, playWithLibrary } = await import('./hlsPlayer');
const { default: RealHls } = await vi.importActual<{ default: typeof import('hls.js').default }>('hls.js/light');

const settle = async () => {
  for (let i = 0; i < 20; i++) await Promise.resolve();
};

describe('whether the HLS library can play here', () => {
  afterEach(() => vi.unstubAllGlobals());

  const appendable = { prototype: { appendBuffer() {}, remove() {} } };
  const mediaSource = (types: string[]) => ({ isTypeSupported: (type: string) => types.includes(type) });
  const H264 = 'video/mp4;codecs=avc1.42E01E,mp4a.40.2';
  // Each row is a browser's media facilities; the answer must be the library's own, without fetching it.
  const browsers: [string, Record<string, unknown>][] = [
    ['Media Source Extensions that play H.264', { MediaSource: mediaSource([H264]), SourceBuffer: appendable }],
    ['only the managed media source', { ManagedMediaSource: mediaSource([H264]), SourceBuffer: appendable }],
    ['a media source that plays only AAC', { MediaSource: mediaSource(['audio/mp4;codecs=mp4a.40.2']), SourceBuffer: appendable }],
    ['a media source that plays none of the types', { MediaSource: mediaSource(['video/webm']), SourceBuffer: appendable }],
    ['a media source that cannot be asked about types', { MediaSource: {}, SourceBuffer: appendable }],
    ['source buffers that cannot remove', { MediaSource: mediaSource([H264]), SourceBuffer: { prototype: { appendBuffer() {} } } }],
    ['no source buffer type to check', { MediaSource: mediaSource([H264]) }],
    ['no media source at all (a phone playing HLS by itself)', {}],
  ];
  it.each(browsers)('%s: the same answer as the library', (_name, facilities) => {
    for (const name of ['MediaSource', 'ManagedMediaSource', 'WebKitMediaSource', 'SourceBuffer', 'WebKitSourceBuffer'])
      vi.stubGlobal(name, facilities[name]);
    expect(hlsLibrarySupported()).toBe(RealHls.isSupported());
  });
});

describe('playing through the library', () => {
  afterEach(() => {
    made.length = 0;
  });
  const video = () => document.createElement('video');

  it('fetches the library only when a picture plays, and makes no player for a picture stopped meanwhile', async () => {
    const onFatal = vi.fn();
    const stopped = playWithLibrary('/hls/a/index.m3u8', video(), { onFatal });
    stopped.stop();
    playWithLibrary('/hls/b/index.m3u8', video(), { onFatal });
    await vi.waitFor(() => expect(made.map((p) => p.url)).toEqual(['/hls/b/index.m3u8']));
    await settle();
    expect(made).toHaveLength(1);
    expect(onFatal).not.toHaveBeenCalled();
  });

  it('counts a library that cannot be fetched as a fatal error, and fetches it again for the next picture', async () => {
    vi.resetModules();
    vi.doMock('hls.js/light', () => {
      throw new Error('offline');
    });
    const fresh = await import('./hlsPlayer');
    const onFatal = vi.fn();
    fresh.playWithLibrary('/hls/a/index.m3u8', video(), { onFatal });
    await vi.waitFor(() => expect(onFatal).toHaveBeenCalledTimes(1));
    expect(made).toHaveLength(0);

    vi.doMock('hls.js/light', () => ({ default: FakeHls }));
    fresh.playWithLibrary('/hls/a/index.m3u8', video(), { onFatal });
    await vi.waitFor(() => expect(made.map((p) => p.url)).toEqual(['/hls/a/index.m3u8']));
    expect(onFatal).toHaveBeenCalledTimes(1);
  });
});
