import { describe, expect, it } from 'vitest';
import { appendPage, eventBadges, itemCategory, objectBadge, openTimeMs, proposedClip, splitFootage, type FootageMatch } from './footageRules';
import { consoleEvent } from '../core/testEvents';

const T = Date.UTC(2026, 5, 1, 10, 0, 0);
const at = (ms: number) => new Date(ms).toISOString();

function match(fields: Partial<FootageMatch>): FootageMatch {
  return { segment_id: 's', camera_id: 'c1', from: at(T), to: at(T + 60_000), in_progress: false, watched: false, objects: [], events: [], moments: [], ...fields };
}

describe('footage results', () => {
  it('an item a listed event of its camera falls within is not listed, and its description becomes the note', () => {
    const events = [
      consoleEvent({ id: 'end', camera_id: 'c1', occurred_at_ms: T + 60_000 }),
      consoleEvent({ id: 'other-camera', camera_id: 'c2', occurred_at_ms: T + 200_000 }),
    ];
    const items = [
      match({ segment_id: 'a', description: 'A van stops' }),
      match({ segment_id: 'b', description: 'It leaves' }), // same span: the later description wins
      match({ segment_id: 'c', from: at(T + 180_000), to: at(T + 240_000), description: 'Only the other camera saw this' }),
      match({ segment_id: 'd', from: at(T + 60_001), to: at(T + 70_000) }),
    ];
    const split = splitFootage(items, events);
    expect(split.listed.map((m) => m.segment_id)).toEqual(['c', 'd']);
    expect(split.notes).toEqual({ end: 'It leaves' });
  });

  it('a page that repeats a loaded segment adds only the new ones', () => {
    const loaded = [match({ segment_id: 'a' }), match({ segment_id: 'b' })];
    const page = [match({ segment_id: 'b' }), match({ segment_id: 'c' }), match({ segment_id: 'c' })];
    expect(appendPage(loaded, page).map((m) => m.segment_id)).toEqual(['a', 'b', 'c']);
  });

  it.each([
    [{ kind: 'person', label: 'person', count: 3 }, 'Person ×3'],
    [{ kind: 'object', label: 'cell phone', count: 1 }, 'Phone'],
  ])('object badge of %j is %j', (object, text) => expect(objectBadge(object)).toBe(text));

  it('event badges skip what an object already names and spell out unknown labels', () => {
    const item = match({
      objects: [{ kind: 'vehicle', label: 'car', count: 1 }],
      events: [
        { label: 'vehicle', count: 2 },
        { label: 'car', count: 1 },
        { label: 'line_crossing..in', count: 2 },
        { label: 'doorbell', count: 1 },
      ],
    });
    expect(eventBadges(item)).toEqual(['Line crossing in ×2', 'Doorbell']);
  });

  it.each([
    ['the first object’s kind', match({ objects: [{ kind: 'animal', label: 'dog', count: 1 }] }), 'animal'],
    ['the first event', match({ events: [{ label: 'doorbell', count: 1 }] }), 'doorbell'],
    ['the first moment', match({ moments: [{ at: at(T), what: 'package' }] }), 'package'],
    ['nothing at all', match({}), 'motion'],
    ['an unknown value', match({ events: [{ label: 'constructor', count: 1 }] }), 'other'],
  ])('the icon of an item with %s', (_name, item, category) => expect(itemCategory(item)).toBe(category));

  it.each([
    [match({ open_at: at(T + 5000) }), T + 5000],
    [match({ open_at: 'soon' }), T],
    [match({ open_at: '' }), T],
  ])('open time', (item, ms) => expect(openTimeMs(item)).toBe(ms));

  // The clip proposed for an investigation: [open − 5 s, min(open + 55 s, now)], at least 1 s.
  it.each([
    ['10 s before now', -10_000, -15_000, 0],
    ['2 minutes before now', -120_000, -125_000, -65_000],
    ['4 s after now', 4_000, -1_000, 0],
    ['10 s after now', 10_000, 5_000, 6_000],
  ])('the clip proposed for an open time %s', (_name, open, from, to) =>
    expect(proposedClip(T + open, T)).toEqual({ fromMs: T + from, toMs: T + to }));
});
