import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fetchFeed, FEED_TIMEOUT_MS, readFeed, type FeedEntry } from './feed';
import { decideWhatsNew, FEED_WAIT_MS, SEEN_KEY, WAITING_KEY } from './whatsNew';

const NOW = Date.parse('2026-05-01T10:00:00Z');
const DAY = 86_400_000;
const CHANGELOG = 'https://torvena.com/changelog#v1.36.0';

function memoryStore(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return {
    getItem: (key: string) => data.get(key) ?? null,
    setItem: (key: string, value: string) => void data.set(key, value),
    json: (key: string) => JSON.parse(data.get(key) ?? 'null'),
  };
}

const entry = (version: string, extra: Partial<FeedEntry> = {}): FeedEntry => ({
  version,
  title: `Torvena ${version}`,
  highlights: [`new in ${version}`],
  ...extra,
});

async function decide(seen: string | null, version: string, feed: FeedEntry[] | null, now = NOW, store = memoryStore()) {
  if (seen) store.setItem(SEEN_KEY, JSON.stringify({ r1: seen }));
  const shown = await decideWhatsNew({
    info: { version, recorder_id: 'r1' },
    store,
    feed: () => Promise.resolve(feed),
    now: () => now,
  });
  return { shown, store };
}

describe('what changed after an update', () => {
  it('a recorder seen for the first time shows nothing and is remembered', async () => {
    const { shown, store } = await decide(null, '1.36.0', [entry('1.36.0')]);
    expect(shown).toBeNull();
    expect(store.json(SEEN_KEY)).toEqual({ r1: 'v1.36.0' });
  });

  it('a recorder that went back only remembers the older version', async () => {
    const { shown, store } = await decide('v1.36.0', '1.35.9', [entry('1.36.0')]);
    expect(shown).toBeNull();
    expect(store.json(SEEN_KEY)).toEqual({ r1: 'v1.35.9' });
  });

  it('lists the entries since the seen version and links the covering entry', async () => {
    const feed = [
      entry('1.35.3'),
      entry('1.36.0', { from: '1.35.5', url: 'https://notes.example/1.36' }),
      entry('1.37.0'),
      entry('1.35.1'),
    ];
    const { shown, store } = await decide('v1.35.2', '1.36.0', feed);
    expect(shown).toEqual({ version: 'v1.36.0', entries: [feed[0], feed[1]], link: 'https://notes.example/1.36' });
    expect(store.json(SEEN_KEY)).toEqual({ r1: 'v1.36.0' });
  });

  it.each(['javascript:alert(1)', '\u0001javascript:alert(1)', 'java\tscript:alert(1)', '/notes/1.36'])(
    'a covering entry whose address %j is not a whole web address gets the changelog link',
    async (url) => {
      const { shown } = await decide('v1.35.2', '1.36.0', [entry('1.36.0', { url })]);
      expect(shown?.link).toBe(CHANGELOG);
    },
  );

  it('waits up to 7 days for the feed, then shows the changelog link', async () => {
    const store = memoryStore();
    expect((await decide('v1.35.2', '1.36.0', null, NOW, store)).shown).toBeNull();
    expect(store.json(WAITING_KEY)).toEqual({ r1: { version: 'v1.36.0', since: NOW } });
    expect((await decide('v1.35.2', '1.36.0', [entry('1.35.3')], NOW + FEED_WAIT_MS - 1, store)).shown).toBeNull();
    const { shown } = await decide('v1.35.2', '1.36.0', null, NOW + 7 * DAY, store);
    expect(shown).toEqual({ version: 'v1.36.0', entries: [], link: CHANGELOG });
    expect(store.json(WAITING_KEY)).toEqual({});
    // Shown once: the next start finds the version seen.
    expect((await decide(null, '1.36.0', null, NOW + 8 * DAY, store)).shown).toBeNull();
  });

  it('a waiting sighting of another version starts the wait again', async () => {
    const store = memoryStore({ [WAITING_KEY]: JSON.stringify({ r1: { version: 'v1.35.9', since: NOW - 30 * DAY } }) });
    expect((await decide('v1.35.2', '1.36.0', null, NOW, store)).shown).toBeNull();
    expect(store.json(WAITING_KEY)).toEqual({ r1: { version: 'v1.36.0', since: NOW } });
  });

  it.each([['[1,2]'], ['"text"'], ['{broken']])('stored value %s counts as empty', async (stored) => {
    const store = memoryStore({ [SEEN_KEY]: stored });
    expect((await decide(null, '1.36.0', null, NOW, store)).shown).toBeNull();
    expect(store.json(SEEN_KEY)).toEqual({ r1: 'v1.36.0' });
  });

  it('a recorder without an id is kept as "recorder"; no version, nothing', async () => {
    const store = memoryStore();
    await decideWhatsNew({ info: { version: '2.0.0' }, store, feed: () => Promise.resolve(null), now: () => NOW });
    await decideWhatsNew({ info: { version: 'dev', recorder_id: 'x' }, store, feed: () => Promise.resolve(null), now: () => NOW });
    expect(store.json(SEEN_KEY)).toEqual({ recorder: 'v2.0.0' });
  });
});

describe('the release feed', () => {
  beforeEach(() => vi.useRealTimers());

  it('keeps only complete entries', () => {
    expect(
      readFeed([
        { version: '1.2.3', title: 'A', highlights: ['x', 3], url: 'https://a' },
        { version: 'latest', title: 'B', highlights: [] },
        { version: '1.2.4', highlights: [] },
        { version: '1.2.5', title: 'C', highlights: 'x' },
        null,
      ]),
    ).toEqual([{ version: '1.2.3', title: 'A', highlights: ['x'], url: 'https://a', from: undefined }]);
    expect(readFeed({ items: [] })).toBeNull();
  });

  it('is read without credentials or cache, and gives up after 6 s', async () => {
    vi.useFakeTimers();
    const calls: RequestInit[] = [];
    const hanging = (_url: unknown, init?: RequestInit) => {
      calls.push(init!);
      return new Promise<Response>((_, reject) => init!.signal!.addEventListener('abort', () => reject(new Error('aborted'))));
    };
    const answer = fetchFeed('https://feed.example', hanging as typeof fetch);
    await vi.advanceTimersByTimeAsync(FEED_TIMEOUT_MS);
    expect(await answer).toBeNull();
    expect(calls[0]).toMatchObject({ credentials: 'omit', cache: 'no-store' });
    vi.useRealTimers();
  });

  it.each([
    ['a failed answer', new Response('[]', { status: 500 })],
    ['not JSON', new Response('<html>')],
    ['not a list', new Response('{"a":1}')],
  ])('%s is no feed', async (_name, response) => {
    expect(await fetchFeed('https://feed.example', (() => Promise.resolve(response)) as typeof fetch)).toBeNull();
  });
});
