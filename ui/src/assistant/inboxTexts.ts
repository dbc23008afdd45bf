// The words of the inbox cards: how a closed question reads, what an approval
// asks, its facts, its progress and how it ended.
import type { AssistantApproval, AssistantQuestion } from '../core/api/ai';

export type ApprovalKind = 'install' | 'retention' | 'removal';

export const approvalKind = (a: AssistantApproval): ApprovalKind =>
  a.action === 'install_model' ? 'install' : a.action === 'set_retention' ? 'retention' : 'removal';

const num = (x: unknown): number => (typeof x === 'number' && Number.isFinite(x) ? x : 0);
const text = (x: unknown): string => (typeof x === 'string' ? x : '');

/** The line a question shows once it is no longer open. */
export function closedQuestionLine(q: AssistantQuestion, me: string): string {
  switch (q.state) {
    case 'answered': {
      const who = !q.answered_by || q.answered_by === me ? 'You' : q.answered_by;
      return `${who} answered: ${q.answer ?? ''}`;
    }
    case 'dismissed':
      return 'Dismissed';
    case 'withdrawn':
      return q.closed_why ? `No longer needed: ${q.closed_why}` : 'No longer needed';
    case 'expired':
      return 'Expired';
    default:
      return '';
  }
}

export function approvalQuestion(a: AssistantApproval): string {
  const name = text(a.model.name);
  const kind = approvalKind(a);
  return kind === 'install' ? `Install ${name}?` : kind === 'removal' ? `Remove ${name}?` : `${name}?`;
}

/** The fact lines under an approval; sizes are worded by `bytes`. */
export function approvalFacts(a: AssistantApproval, bytes: (n: number) => string): string[] {
  const size = num(a.model.size_bytes);
  const host = text(a.model.source_host);
  let first = size > 0 ? `${bytes(size)} to download` : approvalKind(a) === 'install' ? 'Nothing to download' : '';
  if (host) first = first ? `${first} from ${host}` : `from ${host}`;
  const lines = first ? [first] : [];
  if (a.model.also.length) lines.push(`Also downloads: ${a.model.also.join(', ')}`);
  return [...lines, ...a.model.effects];
}

/** How far an install has downloaded, 0 to 1; null when the size is unknown. */
export function downloaded(a: AssistantApproval): number | null {
  const size = num(a.total_bytes) || num(a.model.size_bytes);
  return size > 0 ? Math.min(1, num(a.done_bytes) / size) : null;
}

export function workingBadge(a: AssistantApproval): string {
  const kind = approvalKind(a);
  if (kind === 'retention') return 'Changing';
  if (kind === 'removal') return 'Removing';
  const part = downloaded(a);
  return part === null ? 'Installing' : `Downloading ${Math.floor(part * 100)} %`;
}

const DONE: Record<ApprovalKind, string> = { retention: 'It was changed.', install: 'It is installed.', removal: 'It was removed.' };
const NOTHING: Record<ApprovalKind, string> = { retention: 'changed', install: 'installed', removal: 'removed' };

/** The closing notice of a finished approval, or null while it is open or working. */
export function approvalOutcome(a: AssistantApproval): { tone: 'ok' | 'danger' | 'neutral'; text: string } | null {
  const kind = approvalKind(a);
  const detail = text(a.detail);
  switch (a.state) {
    case 'done':
      return { tone: 'ok', text: detail || DONE[kind] };
    case 'failed':
      return { tone: 'danger', text: detail || 'It could not be done.' };
    case 'declined':
      return { tone: 'neutral', text: `Declined${a.decided_by ? ` by ${a.decided_by}` : ''}. Nothing was ${NOTHING[kind]}.` };
    case 'expired':
      return { tone: 'neutral', text: `Expired without an answer. Nothing was ${NOTHING[kind]}.` };
    default:
      return null;
  }
}
