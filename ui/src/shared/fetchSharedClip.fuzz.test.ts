// Fuzzing the shared clip page's reading of the recorder's answer: any status,
// any body (JSON of any shape, fields of the wrong kind, addresses that hide
// their scheme, text that is not JSON, very large and very deep bodies) gives
// one of the four outcomes, and a clip only with a web address to play.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { fuzzRuns, fuzzTimeout } from '../../tests/fuzz';
import { checkedAddress } from '../core/address';
import { CANNOT_SHOW, NOT_A_RECORDER, fetchSharedClip } from './fetchSharedClip';

const TOKEN = 'Ab-_9'.repeat(8) + 'xyz';
const PAGE = `https://nvr.example:9997/#/shared/${TOKEN}`;
const KEYS = ['label', 'camera_name', 'kind', 'expires_at', 'site_name'];

const address = fc.oneof(
  fc.constantFrom('/v1/media/shared/t/video.mp4', 'https://nvr.example/v.mp4', '//other.example/v', 'javascript:alert(1)', '\u0001javascript:x', 'java\tscript:x', 'data:video/mp4,x', 'http://u:p@h/x', ''),
  fc.string({ unit: 'binary', maxLength: 40 }),
);
const anyValue = fc.oneof(fc.string({ maxLength: 20 }), fc.double(), fc.boolean(), fc.constant(null), fc.jsonValue({ maxDepth: 2 }));
const clipLike = fc.record(
  {
    video_url: fc.oneof({ weight: 3, arbitrary: address }, { weight: 1, arbitrary: anyValue }),
    range_started_at: fc.oneof(fc.constant('2026-03-03T10:00:00Z'), anyValue),
    range_ended_at: fc.oneof(fc.constant('2026-03-03T10:01:00Z'), anyValue),
    size_bytes: anyValue,
    error: anyValue,
    ...Object.fromEntries(KEYS.map((key) => [key, anyValue])),
  },
  { requiredKeys: [] },
);
const body = fc.oneof(
  { weight: 4, arbitrary: clipLike.map((value) => JSON.stringify(value)) },
  { weight: 1, arbitrary: fc.jsonValue().map((value) => JSON.stringify(value)) },
  { weight: 1, arbitrary: fc.string({ unit: 'binary', maxLength: 80 }) },
);
// Statuses a Response may carry a body with.
const status = fc.oneof(fc.constantFrom(200, 404, 429, 500, 503), fc.integer({ min: 200, max: 599 }).filter((s) => ![204, 205, 304].includes(s)));

type Answer = Awaited<ReturnType<typeof fetchSharedClip>>;

function expectOutcome(answer: Answer, code: number, text: string) {
  if (code === 404) return expect(answer).toEqual({ state: 'gone' });
  if (code === 429) return expect(answer).toEqual({ state: 'busy' });
  if (answer.state === 'ready') {
    expect(code).toBeLessThan(300);
    const { clip } = answer;
    expect(checkedAddress(clip.video_url, PAGE)).toBe(clip.video_url);
    expect(['http:', 'https:']).toContain(new URL(clip.video_url).protocol);
    for (const key of ['range_started_at', 'range_ended_at'] as const) expect(typeof clip[key] === 'string' && clip[key] !== '').toBe(true);
    for (const key of KEYS) expect(['string', 'undefined']).toContain(typeof clip[key as keyof typeof clip]);
    expect(['number', 'undefined']).toContain(typeof clip.size_bytes);
    return;
  }
  expect(answer.state).toBe('failed');
  const message = (answer as { message: string }).message;
  if (code < 300) return expect(message).toBe(NOT_A_RECORDER);
  let error: unknown;
  try {
    error = (JSON.parse(text) as { error?: unknown } | null)?.error;
  } catch {
    error = undefined;
  }
  expect(message).toBe(typeof error === 'string' && error !== '' ? error : CANNOT_SHOW);
}

const answering = (code: number, text: string) => (async () => new Response(text, { status: code })) as unknown as typeof fetch;

describe('fetchSharedClip, fuzzed', () => {
  it('answers one of the four outcomes, and plays only a web address', { timeout: fuzzTimeout() }, async () => {
    await fc.assert(
      fc.asyncProperty(status, body, async (code, text) => {
        expectOutcome(await fetchSharedClip(TOKEN, answering(code, text), PAGE), code, text);
      }),
      fuzzRuns(500),
    );
  });

  it('asks nothing for a token that is not one', { timeout: fuzzTimeout() }, async () => {
    await fc.assert(
      fc.asyncProperty(fc.string({ unit: 'binary', maxLength: 60 }), async (token) => {
        fc.pre(!/^[A-Za-z0-9_-]{43}$/.test(token));
        let asked = false;
        const fetcher = (async () => {
          asked = true;
          return new Response('{}');
        }) as unknown as typeof fetch;
        expect(await fetchSharedClip(token, fetcher, PAGE)).toEqual({ state: 'gone' });
        expect(asked).toBe(false);
      }),
      fuzzRuns(300),
    );
  });

  it('reads very large and very deep answers', { timeout: fuzzTimeout() }, async () => {
    const large = fc.oneof(
      fc.integer({ min: 10_000, max: 200_000 }).map((n) => '['.repeat(n) + ']'.repeat(n)),
      fc.integer({ min: 10_000, max: 200_000 }).map((n) => '{"a":'.repeat(n) + '1' + '}'.repeat(n)),
      fc.integer({ min: 1_000_000, max: 4_000_000 }).map((n) => JSON.stringify({ video_url: `/v/${'a'.repeat(n)}`, range_started_at: 'x', range_ended_at: 'y', label: 'b'.repeat(n) })),
      fc.integer({ min: 100_000, max: 1_000_000 }).map((n) => JSON.stringify({ error: `${'\u0001'.repeat(n)}` })),
    );
    await fc.assert(
      fc.asyncProperty(fc.constantFrom(200, 500), large, async (code, text) => {
        expectOutcome(await fetchSharedClip(TOKEN, answering(code, text), PAGE), code, text);
      }),
      fuzzRuns(10),
    );
  });
});
