import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { loadCore as loadCoreInDom } from '../../core/testing';
import { clipActions, linkOpenedText, rangeOf, removalText, shownTab, type ClipPermissions } from './clips';
import type { Clip, ClipShare } from '../../core/storage/types';

const zoneBefore = process.env.TZ;
beforeAll(async () => {
  process.env.TZ = 'Europe/Berlin';
  await loadCoreInDom();
});
afterAll(() => {
  process.env.TZ = zoneBefore;
});

const now = Date.parse('2026-03-01T12:00:00Z');
const inMs = (ms: number) => new Date(now + ms).toISOString();
const HOUR = 3_600_000;
const ready = (over: Partial<Clip> = {}): Clip => ({ id: 'k', state: 'ready', ...over }) as Clip;

it.each([
  [ready({ expires_at: inMs(30 * 60_000) }), 'Removed within the hour'],
  [ready({ expires_at: inMs(30 * 60_000), share_count: 1 }), 'Held by a link'],
  [ready({ expires_at: inMs(90 * 60_000) }), 'Removed in 2 hours'],
  [ready({ expires_at: inMs(1.4 * HOUR) }), 'Removed in 1 hour'],
  [ready({ expires_at: inMs(30 * HOUR) }), 'Removed in 1 day'],
  [ready({ expires_at: inMs(6.6 * 24 * HOUR) }), 'Removed in 7 days'],
  [ready({ expires_at: 'soon' }), ''],
])('removal %#', (clip, text) => {
  expect(removalText(clip, now)).toBe(text);
});

it('a range within one day names the day once', () => {
  expect(rangeOf({ range_started_at: '2026-03-01T09:00:00Z', range_ended_at: '2026-03-01T09:05:30Z' })).toEqual({
    text: 'Mar 1, 10:00 to 10:05',
    lengthMs: 330_000,
  });
  expect(rangeOf({ range_started_at: '2026-03-01T22:50:00Z', range_ended_at: '2026-03-01T23:10:00Z' })?.text).toBe(
    'Mar 1, 23:50 to Mar 2, 00:10',
  );
  expect(rangeOf({ range_started_at: 'x', range_ended_at: '2026-03-01T23:10:00Z' })).toBeNull();
});

describe('tabs and actions', () => {
  const list = (items: Clip[]) => ({ items, total_bytes: 10 });
  it.each([
    [null, [ready()], false, 'recent'],
    [null, [ready({ kept: true })], false, 'kept'],
    ['links', [ready({ kept: true })], false, 'kept'],
    ['links', [], true, 'links'],
  ] as const)('chosen %s', (chosen, items, links, tab) => {
    expect(shownTab(chosen, list([...items]), links)).toBe(tab);
  });

  const all: ClipPermissions = { create: true, download: true, delete: true, share: true };
  it.each([
    [ready({ share_count: 0 }), all, true, ['download', 'link', 'keep', 'rename', 'delete']],
    [ready({ kept: true }), all, true, ['download', 'release', 'rename', 'delete']],
    [ready({ share_count: 0 }), all, false, ['download', 'keep', 'rename', 'delete']],
    [ready({ state: 'preparing' }), all, true, ['cancel', 'keep', 'rename', 'delete']],
    [ready({ state: 'failed' }), all, true, ['delete']],
    [ready({ state: 'deleted' }), all, true, []],
    [ready(), { create: false, download: true, delete: false, share: true }, true, ['download']],
  ])('actions %#', (clip, can, links, actions) => {
    expect(clipActions(clip, can, links)).toEqual(actions);
  });
});

const share = (over: Partial<ClipShare>) => ({ id: 's', state: 'active', ...over }) as ClipShare;
it('link openings', () => {
  expect(linkOpenedText(share({ open_count: 0 }), now)).toBe('Not opened yet');
  expect(linkOpenedText(share({ open_count: 1 }), now)).toBe('Opened 1 time');
  expect(linkOpenedText(share({ open_count: 1200, last_opened_at: inMs(-HOUR) }), now)).toMatch(/^Opened 1,200 times, last .+/);
});
