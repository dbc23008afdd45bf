// What each answer of the recorder about a shared clip becomes, and that the
// request carries nothing that identifies the person or the page.
import { describe, expect, it, vi } from 'vitest';
import { CANNOT_SHOW, NOT_A_RECORDER, UNREACHABLE, fetchSharedClip } from './fetchSharedClip';

const TOKEN = 'a_B-9'.repeat(8) + 'xyz';
const PAGE = 'https://nvr.example:9997/#/shared/' + TOKEN;
const CLIP = { video_url: '/v1/media/shared/t/video.mp4', range_started_at: '2026-03-03T10:00:00Z', range_ended_at: '2026-03-03T10:01:00Z' };

const answering = (status: number, body: unknown) =>
  vi.fn(async () => new Response(typeof body === 'string' ? body : JSON.stringify(body), { status }));

describe('fetchSharedClip', () => {
  it.each([
    ['unknown token', answering(404, { error: 'no such link' }), { state: 'gone' }],
    ['too many tries', answering(429, ''), { state: 'busy' }],
    ['a JSON error', answering(500, { error: 'disk asleep' }), { state: 'failed', message: 'disk asleep' }],
    ['an empty JSON error', answering(503, { error: '' }), { state: 'failed', message: CANNOT_SHOW }],
    ['a text error', answering(500, 'Internal Server Error'), { state: 'failed', message: CANNOT_SHOW }],
    ['no video address', answering(200, { ...CLIP, video_url: undefined }), { state: 'failed', message: NOT_A_RECORDER }],
    ['a script address', answering(200, { ...CLIP, video_url: 'javascript:alert(1)' }), { state: 'failed', message: NOT_A_RECORDER }],
    ['a hidden script address', answering(200, { ...CLIP, video_url: '\u0001java\tscript:alert(1)' }), { state: 'failed', message: NOT_A_RECORDER }],
    ['no body at all', answering(200, 'not json'), { state: 'failed', message: NOT_A_RECORDER }],
    ['no network', vi.fn(async () => Promise.reject(new TypeError('Failed to fetch'))), { state: 'failed', message: UNREACHABLE }],
    [
      'a clip, its address read against the page',
      answering(200, { ...CLIP, label: 'Gate', size_bytes: 10, extra: 1 }),
      { state: 'ready', clip: { ...CLIP, video_url: 'https://nvr.example:9997/v1/media/shared/t/video.mp4', label: 'Gate', size_bytes: 10 } },
    ],
  ])('%s', async (_, fetcher, outcome) => {
    expect(await fetchSharedClip(TOKEN, fetcher as unknown as typeof fetch, PAGE)).toMatchObject(outcome);
  });

  it('asks without credentials, referrer or cache, and not at all for a malformed token', async () => {
    const fetcher = answering(200, CLIP);
    await fetchSharedClip(TOKEN, fetcher as unknown as typeof fetch);
    expect(fetcher).toHaveBeenCalledWith(`/v1/media/shared/${TOKEN}`, { credentials: 'omit', referrerPolicy: 'no-referrer', cache: 'no-store' });
    for (const token of [TOKEN.slice(1), `${TOKEN}a`, `${TOKEN.slice(1)}/`]) {
      expect(await fetchSharedClip(token, fetcher as unknown as typeof fetch)).toEqual({ state: 'gone' });
    }
    expect(fetcher).toHaveBeenCalledTimes(1);
  });
});
