// The recorder's self-checks: how each state is shown, their order and the card's summary.
import { own } from '../core/own';
export interface CheckLike {
  status: string;
}

export const CHECK_STATES: Record<string, { label: string; tone: 'ok' | 'warn' | 'danger' | 'skip' }> = {
  ok: { label: 'Passed', tone: 'ok' },
  warning: { label: 'Needs attention', tone: 'warn' },
  failed: { label: 'Failed', tone: 'danger' },
  skipped: { label: 'Not checked', tone: 'skip' },
};
export const checkState = (status: string) => own(CHECK_STATES, status) ?? CHECK_STATES.skipped;

const RANK: Record<string, number> = { failed: 0, warning: 1, ok: 2, skipped: 3 };

/** Failed first, then warnings, passed and skipped; equal ranks keep the recorder's order. */
export function sortChecks<T extends CheckLike>(checks: readonly T[]): T[] {
  return checks
    .map((check, i) => ({ check, i }))
    .sort((a, b) => (own(RANK, a.check.status) ?? 9) - (own(RANK, b.check.status) ?? 9) || a.i - b.i)
    .map((x) => x.check);
}

const needsLook = (c: CheckLike) => c.status === 'failed' || c.status === 'warning';

/** What a folded list shows, and the link that unfolds the rest (null when nothing is hidden). */
export function foldChecks<T extends CheckLike>(sorted: readonly T[], unfolded: boolean): { shown: T[]; more: string | null } {
  if (unfolded) return { shown: [...sorted], more: null };
  const shown = sorted.filter(needsLook);
  const hidden = sorted.length - shown.length;
  if (!hidden) return { shown, more: null };
  return { shown, more: shown.length ? `Show the other ${hidden}` : `Show all ${hidden}` };
}

export function checksSummary(checks: readonly CheckLike[]): string {
  if (!checks.length) return 'No checks were reported.';
  const failed = checks.filter((c) => c.status === 'failed').length;
  const warned = checks.filter((c) => c.status === 'warning').length;
  if (!failed && !warned) {
    const run = checks.filter((c) => c.status !== 'skipped').length;
    return run === 1 ? 'The check passed.' : `All ${run} checks passed.`;
  }
  const parts = [failed ? `${failed} failed` : '', warned ? `${warned} ${warned === 1 ? 'needs' : 'need'} attention` : ''].filter(Boolean);
  const text = parts.join(', ');
  return text.charAt(0).toUpperCase() + text.slice(1) + '.';
}
