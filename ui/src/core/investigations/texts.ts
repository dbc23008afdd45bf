// The wording investigations share: counts, times covered, who did what,
// triage categories and the footage an investigation holds.
import type { Actor, Case, CaseItem } from '../api';
import { dateTimeLabel, dayLabel, shortTime, timeLabel } from '../time';

export const TITLE_LIMIT = 120;

export const countLabel = (n: number, singular: string, plural = `${singular}s`): string =>
  `${n} ${n === 1 ? singular : plural}`;

export function timeCoveredLabel(start: number, end: number): string {
  if (!Number.isFinite(start)) return '';
  if (!Number.isFinite(end) || end === start) return `${dayLabel(start)}, ${shortTime(start)}`;
  const sameDay = dayLabel(start) === dayLabel(end);
  if (sameDay && shortTime(start) === shortTime(end)) return `${dayLabel(start)}, ${timeLabel(start)} to ${timeLabel(end)}`;
  if (sameDay) return `${dayLabel(start)}, ${shortTime(start)} to ${shortTime(end)}`;
  return `${dayLabel(start)}, ${shortTime(start)} to ${dayLabel(end)}, ${shortTime(end)}`;
}

/** `span` formats a duration in milliseconds (the core module's wording). */
export function itemTimeLabel(item: CaseItem & { created_at?: string }, span: (ms: number) => string): string {
  const from = item.from ? Date.parse(item.from) : NaN;
  if (Number.isNaN(from)) return dateTimeLabel(item.created_at);
  const to = item.to ? Date.parse(item.to) : NaN;
  const range = `${dayLabel(from)}, ${timeLabel(from)} to ${timeLabel(to)}`;
  if (item.kind === 'clip') return `${range} · ${span(to - from)}`;
  if (item.kind === 'frame_sequence') return `${range} · one frame every ${item.every_seconds || 1} s`;
  return `${dayLabel(from)}, ${timeLabel(from)}`;
}

type WithBehalf = Actor & { on_behalf_of?: string };

export function actorLabel(actor: WithBehalf | null | undefined, me: string): string {
  if (!actor) return 'someone';
  if (actor.kind === 'ai') {
    const behalf = actor.on_behalf_of;
    if (!behalf || behalf === 'auto') return 'auto investigations';
    return behalf === me ? 'copilot, for you' : `copilot, for ${behalf}`;
  }
  if (actor.name === me || actor.id === me) return 'you';
  return actor.name || 'someone';
}

export const assistantActorLabel = (actor: WithBehalf): string =>
  actor.on_behalf_of === 'auto' ? 'auto investigations' : 'copilot';

const CATEGORIES: Record<string, string> = {
  person: 'Person',
  vehicle: 'Vehicle',
  delivery: 'Delivery',
  animal: 'Animal',
  tamper: 'Tampering',
  access: 'Access',
  system: 'System',
  other: 'Other',
};

export function categoryLabel(category: string | null | undefined): string {
  if (!category) return '';
  if (Object.hasOwn(CATEGORIES, category)) return CATEGORIES[category];
  const words = category.replace(/[_-]+/g, ' ').trim();
  return words.charAt(0).toUpperCase() + words.slice(1);
}

export function triageLabel(c: Pick<Case, 'category' | 'score'>): string {
  const score = c.score === null || c.score === undefined ? '' : `Scored ${c.score}`;
  return [categoryLabel(c.category), score].filter((t) => t !== '').join(' · ');
}

export const heldLabel = (bytes: string): string => `holds ${bytes} of footage`;

export const needsReview = (c: Pick<Case, 'origin' | 'review'>): boolean => c.origin === 'auto' && c.review === 'needs_review';
