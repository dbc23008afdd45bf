import { describe, expect, it } from 'vitest';
import { assistantApproval, assistantQuestion } from '../core/api/ai';
import { approvalFacts, approvalOutcome, approvalQuestion, closedQuestionLine, workingBadge } from './inboxTexts';

const bytes = (n: number) => `${n / 1e6} MB`;
const approval = (fields: Record<string, unknown>) => assistantApproval({ id: 'a', ...fields });

describe('questions', () => {
  it.each([
    [{ state: 'answered', answer: 'Yes', answered_by: 'bob' }, 'bob answered: Yes'],
    [{ state: 'answered', answer: 'Yes', answered_by: 'ann' }, 'You answered: Yes'],
    [{ state: 'answered', answer: 'Yes' }, 'You answered: Yes'],
    [{ state: 'dismissed' }, 'Dismissed'],
    [{ state: 'withdrawn', closed_why: 'the van left' }, 'No longer needed: the van left'],
    [{ state: 'withdrawn' }, 'No longer needed'],
    [{ state: 'expired' }, 'Expired'],
  ])('%j', (fields, line) => {
    expect(closedQuestionLine(assistantQuestion({ id: 'q', ...fields }), 'ann')).toBe(line);
  });
});

describe('approvals', () => {
  it.each([
    [
      { action: 'install_model', model: { name: 'Faces', size_bytes: 5e6, source_host: 'models.test', also: ['Plates'], effects: ['Uses 1 GB'] } },
      'Install Faces?',
      ['5 MB to download from models.test', 'Also downloads: Plates', 'Uses 1 GB'],
    ],
    [{ action: 'install_model', model: { name: 'Faces' } }, 'Install Faces?', ['Nothing to download']],
    [{ action: 'remove_model', model: { name: 'Faces' } }, 'Remove Faces?', []],
    [{ action: 'set_retention', model: { name: 'Keep the gate camera 7 days' } }, 'Keep the gate camera 7 days?', []],
  ])('%j', (fields, question, facts) => {
    expect(approvalQuestion(approval(fields))).toBe(question);
    expect(approvalFacts(approval(fields), bytes)).toEqual(facts);
  });

  it.each([
    [{ action: 'install_model', model: {} }, 'Installing'],
    [{ action: 'install_model', total_bytes: 300, done_bytes: 200, model: { size_bytes: 1 } }, 'Downloading 66 %'],
    [{ action: 'install_model', done_bytes: 900, model: { size_bytes: 300 } }, 'Downloading 100 %'],
    [{ action: 'set_retention' }, 'Changing'],
    [{ action: 'remove_model' }, 'Removing'],
  ])('working %j', (fields, badge) => {
    expect(workingBadge(approval({ state: 'working', ...fields }))).toBe(badge);
  });

  it.each([
    [{ state: 'done', action: 'install_model' }, 'ok', 'It is installed.'],
    [{ state: 'done', detail: 'Installed in 4 s.' }, 'ok', 'Installed in 4 s.'],
    [{ state: 'failed' }, 'danger', 'It could not be done.'],
    [{ state: 'declined', decided_by: 'bob', action: 'set_retention' }, 'neutral', 'Declined by bob. Nothing was changed.'],
    [{ state: 'declined' }, 'neutral', 'Declined. Nothing was removed.'],
    [{ state: 'expired', action: 'install_model' }, 'neutral', 'Expired without an answer. Nothing was installed.'],
  ])('ended %j', (fields, tone, text) => {
    expect(approvalOutcome(approval(fields))).toEqual({ tone, text });
  });
});
