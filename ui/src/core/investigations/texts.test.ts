// Investigation wording: who did it, triage, counts and times covered.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../testing';
import { dayLabel, shortTime, timeLabel } from '../time';
import { actorLabel, assistantActorLabel, categoryLabel, countLabel, itemTimeLabel, timeCoveredLabel, triageLabel } from './texts';

beforeAll(loadCore);

describe('investigation texts', () => {
  it.each([
    [undefined, 'someone'],
    [{ kind: 'ai' }, 'auto investigations'],
    [{ kind: 'ai', on_behalf_of: 'auto' }, 'auto investigations'],
    [{ kind: 'ai', on_behalf_of: 'ann' }, 'copilot, for you'],
    [{ kind: 'ai', on_behalf_of: 'bob' }, 'copilot, for bob'],
    [{ kind: 'user', id: 'ann', name: 'Ann' }, 'you'],
    [{ kind: 'user', name: 'Bob' }, 'Bob'],
    [{ kind: 'user' }, 'someone'],
  ])('actor %j reads "%s"', (actor, text) => expect(actorLabel(actor, 'ann')).toBe(text));

  it('names the assistant by whom it acted for', () => {
    expect(assistantActorLabel({ kind: 'ai' })).toBe('copilot');
    expect(assistantActorLabel({ kind: 'ai', on_behalf_of: 'auto' })).toBe('auto investigations');
  });

  it.each([
    [{ category: 'tamper', score: 7 }, 'Tampering · Scored 7'],
    [{ category: '__door-left_open ', score: null }, 'Door left open'],
    [{ score: 0 }, 'Scored 0'],
    [{}, ''],
  ])('triage %j reads "%s"', (c, text) => expect(triageLabel(c)).toBe(text));

  it('counts and names categories', () => {
    expect([countLabel(1, 'item'), countLabel(2, 'item'), countLabel(0, 'entry', 'entries')]).toEqual(['1 item', '2 items', '0 entries']);
    expect(categoryLabel(undefined)).toBe('');
  });

  it('describes the time covered by its days and times', () => {
    const at = (h: number, m: number, s = 0, d = 3) => new Date(2026, 2, d, h, m, s).getTime();
    expect(timeCoveredLabel(NaN, at(10, 0))).toBe('');
    expect(timeCoveredLabel(at(10, 0), NaN)).toBe(`${dayLabel(at(10, 0))}, ${shortTime(at(10, 0))}`);
    expect(timeCoveredLabel(at(10, 0, 5), at(10, 0, 40))).toBe(`${dayLabel(at(10, 0))}, ${timeLabel(at(10, 0, 5))} to ${timeLabel(at(10, 0, 40))}`);
    expect(timeCoveredLabel(at(10, 0), at(11, 0))).toBe(`${dayLabel(at(10, 0))}, ${shortTime(at(10, 0))} to ${shortTime(at(11, 0))}`);
    expect(timeCoveredLabel(at(23, 0), at(1, 0, 0, 4))).toContain(`to ${dayLabel(at(1, 0, 0, 4))}, `);
  });

  it('labels items by kind', () => {
    const span = (ms: number) => `${ms / 1000}s`;
    const from = '2026-03-03T10:00:00Z';
    const to = '2026-03-03T10:01:00Z';
    expect(itemTimeLabel({ id: 'i', kind: 'clip', text: '', from, to }, span)).toMatch(/ · 60s$/);
    expect(itemTimeLabel({ id: 'i', kind: 'frame_sequence', text: '', from, to }, span)).toMatch(/ · one frame every 1 s$/);
    expect(itemTimeLabel({ id: 'i', kind: 'note', text: '', from }, span)).toBe(`${dayLabel(Date.parse(from))}, ${timeLabel(Date.parse(from))}`);
  });
});
