// Which investigations the list shows, in which order, and its cells' words.
import type { Case } from '../core/api';
import { needsReview } from '../core/investigations/texts';

export type CaseFilter = 'review' | 'open' | 'closed' | 'all';

export function shownCases(cases: Case[], filter: CaseFilter): Case[] {
  const chosen = cases.filter((c) =>
    filter === 'review' ? needsReview(c) : filter === 'all' ? true : c.state === filter,
  );
  // Needing review first; otherwise the recorder's order (a stable sort keeps it).
  return chosen.sort((a, b) => Number(needsReview(b)) - Number(needsReview(a)));
}

export function camerasText(ids: string[], name: (id: string) => string | undefined): string {
  const names = ids.map((id) => name(id) ?? 'Removed camera');
  if (names.length === 0) return 'None yet';
  if (names.length <= 2) return names.join(', ');
  return `${names[0]}, ${names[1]} and ${names.length - 2} more`;
}

export function stateBadge(c: Case): { text: string; tone: 'warn' | 'ok' | 'neutral'; solid?: boolean } {
  if (needsReview(c)) return { text: 'Needs review', tone: 'warn' };
  if (c.state === 'open') return { text: 'Open', tone: 'ok', solid: true };
  if (c.review === 'dismissed') return { text: 'Dismissed', tone: 'neutral' };
  if (c.review === 'expired') return { text: 'Closed, not reviewed', tone: 'neutral' };
  return { text: 'Closed', tone: 'neutral' };
}
