// The review strip's first line for each review state, and how triage is worded in it.
import { beforeAll, describe, expect, it } from 'vitest';
import type { Case } from '../core/api';
import { loadCore } from '../core/testing';
import { dateTimeLabel } from '../core/time';
import { openedLine, reviewHeadline } from './InvestigationReview';

beforeAll(loadCore);

const AT = '2026-03-03T12:00:00Z';
const LATER = '2026-03-03T13:30:00Z';
const auto = (extra: Partial<Case>): Case => ({ origin: 'auto', state: 'open', created_at: AT, ...extra }) as Case;
const ann = { kind: 'user', name: 'ann' };

describe('reviewHeadline', () => {
  it.each<[string, Partial<Case>, string]>([
    ['waiting', { review: 'needs_review' }, 'Needs review.'],
    ['confirmed by the user', { review: 'confirmed', reviewed_by: ann, reviewed_at: LATER }, 'Confirmed by you, {when}.'],
    ['confirmed by nobody named', { review: 'confirmed' }, 'Confirmed.'],
    ['dismissed by someone else', { review: 'dismissed', reviewed_by: { name: 'bob' }, reviewed_at: LATER }, 'Dismissed by bob, {when}.'],
    ['dismissed by nobody named', { review: 'dismissed' }, 'Dismissed.'],
    [
      'expired, when it was closed',
      { review: 'expired', closed_at: LATER },
      'Nobody reviewed this in time, so the recorder closed it and released its footage, {when}.',
    ],
  ])('%s', (_name, c, text) => {
    expect(reviewHeadline(auto(c), 'ann')).toBe(text.replace('{when}', dateTimeLabel(LATER)));
  });
});

describe('openedLine', () => {
  it.each<[Partial<Case>, string]>([
    [{ category: 'person', score: 8 }, ': Person, scored 8.'],
    [{ score: 3 }, ': scored 3.'],
    [{ category: 'vehicle' }, ': Vehicle.'],
    [{}, '.'],
  ])('%j', (c, end) => {
    expect(openedLine(auto(c))).toBe(` Auto investigations opened this on ${dateTimeLabel(AT)}${end}`);
  });
});
