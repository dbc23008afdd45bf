import { describe, expect, it } from 'vitest';
import { createBody, keepForText, patchBody, recordsText, ruleErrors, sliderDays, startForm, type RuleForm } from './rules';
import type { RecordingPolicy } from '../core/storage/types';

const DAY = 86_400_000_000_000;
const events: RecordingPolicy = {
  id: 'p1',
  mode: 'continuous',
  enabled: true,
  name: 'Doors',
  retention_duration: 1.5 * DAY,
  event_quality: { event_types: ['person', 'doorbell'], before_seconds: 10, after_seconds: 60 },
};

it.each([
  [{ event_quality: null }, 'Full quality'],
  [{ event_quality: { event_types: [] } }, 'Low quality only'],
  [{ event_quality: { event_types: ['person', 'doorbell', 'forklift'] } }, 'Low quality; full for person, doorbell, forklift'],
])('records %#', (over, text) => {
  expect(recordsText({ id: 'x', name: 'x', mode: 'continuous', enabled: true, ...over } as RecordingPolicy)).toBe(text);
});

it.each([
  [0, '—'],
  [DAY / 2, 'Less than a day'],
  [DAY, '1 day'],
  [1.5 * DAY, '2 days'],
  [1000 * DAY, '1,000 days'],
])('keep for %d ns', (ns, text) => {
  expect(keepForText(ns)).toBe(text);
});

describe('the rule dialog', () => {
  const edit = (policy: RecordingPolicy | null, change: Partial<RuleForm>) => {
    const start = startForm(policy);
    return { start, form: { ...start, ...change } };
  };

  it('a new rule kept for 30 days sends 2,592,000,000,000,000 ns and no event quality', () => {
    const { start, form } = edit(null, { name: ' Yard ' });
    expect(start.days).toBe('30');
    expect(JSON.stringify(createBody(form, start))).toBe(
      '{"name":"Yard","mode":"continuous","retention_duration":2592000000000000,"enabled":true}',
    );
  });

  it.each([
    ['only the name', { name: 'Entrances' }, { name: 'Entrances' }],
    ['nothing: 36 hours shown as 2 days stays untouched', {}, {}],
    ['the days', { days: '200' }, { retention_duration: 200 * DAY }],
    ['to low quality: the stored seconds', { quality: 'low' }, { event_quality: { event_types: [], before_seconds: 10, after_seconds: 60 } }],
    ['to full quality: null', { quality: 'full' }, { event_quality: null }],
    ['the kinds as a set: same kinds in another order', { kinds: ['doorbell', 'person'] }, {}],
    ['another kind', { kinds: ['person'] }, { event_quality: { event_types: ['person'], before_seconds: 10, after_seconds: 60 } }],
    ['a number', { after: '90' }, { event_quality: { event_types: ['person', 'doorbell'], before_seconds: 10, after_seconds: 90 } }],
  ])('changing %s sends only that', (_, change, body) => {
    const { start, form } = edit(events, change as Partial<RuleForm>);
    expect(patchBody(form, start, events)).toEqual(body);
  });

  it.each([
    [null, { name: '' }, { name: 'Enter a name.' }],
    [null, { name: ' doors ' }, { name: 'Another rule already has this name.' }],
    [events, {}, {}],
    [null, { name: 'X', days: '366' }, { days: 'Enter a whole number of days from 1 to 365.' }],
    [null, { name: 'X', days: '2.5' }, { days: 'Enter a whole number of days from 1 to 365.' }],
    [
      null,
      { name: 'X', quality: 'events', kinds: [], before: '4', after: '601' },
      {
        kinds: 'Choose at least one kind of event, or record low quality only.',
        before: 'Enter a whole number of seconds from 5 to 120.',
        after: 'Enter a whole number of seconds from 5 to 600.',
      },
    ],
  ])('checks %#', (policy, change, errors) => {
    const { start, form } = edit(policy, change as Partial<RuleForm>);
    expect(ruleErrors(form, start, policy, [events])).toEqual(errors);
  });

  it.each([
    ['200', 180],
    ['0', 1],
    ['abc', 1],
    ['45', 45],
  ])('the slider shows typed %s at %d', (typed, at) => {
    expect(sliderDays(typed)).toBe(at);
  });
});
