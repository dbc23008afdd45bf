// The download panel's wording for a build that is running, ready or failed.
import { cleanup, render } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { Case, CaseExport } from '../core/api';
import { loadCore } from '../core/testing';
import { InvestigationExport } from './InvestigationExport';
import { replacesShown } from './useCaseExport';

beforeAll(loadCore);
afterEach(cleanup);

const CASE = { id: 'c', updated_at: '2026-03-03T12:05:00Z' } as Case;
const READY: CaseExport = {
  id: 'x',
  state: 'ready',
  created_at: '2026-03-03T12:00:00Z',
  ready_at: '2026-03-03T12:01:00Z',
  requested_by: 'Administrator',
  sha256: 'abcdef0123456789abcdef',
  skipped: ['Clip · Front door: its footage is gone'],
};

function panel(shown: CaseExport, canExport = true, c: Case = CASE): string {
  const state = { shown, starting: false, saving: false, build: async () => {}, save: async () => {} };
  const { container } = render(<InvestigationExport investigation={c} state={state} canExport={canExport} />);
  return container.textContent ?? '';
}

describe('InvestigationExport', () => {
  it('a ready build older than the last change says so, shows the digest and what was left out', () => {
    const text = panel(READY);
    expect(text).toContain('The download is ready');
    expect(text).toContain(' by Administrator · SHA-256 abcdef012345…');
    expect(text).toContain('The investigation has changed since this was built. Build again to include the changes.');
    expect(text).toContain('1 item was left out of the ZIP:Clip · Front door: its footage is gone');
    expect(document.querySelector('[title="SHA-256 of the ZIP: abcdef0123456789abcdef"]')).not.toBeNull();
  });

  it.each<[string, CaseExport, boolean, string[], string[]]>([
    ['building with its stage', { id: 'x', state: 'building', progress: 0.456, stage: 'Copying' }, true, ['Building the download', '46% · Copying'], []],
    ['a failure without a reason', { id: 'x', state: 'failed' }, true, ['The download could not be built. The recorder gave no reason.', 'Try again'], []],
    ['a failure for someone who may not export', { id: 'x', state: 'failed', error: 'Disk full.' }, false, ['Disk full.'], ['Try again']],
    ['a change seen by someone who may not export', { ...READY, skipped: ['a', 'b'] }, false, ['has changed since this was built.', '2 items were left out'], ['Build again']],
  ])('%s', (_name, shown, canExport, shownTexts, hidden) => {
    const text = panel(shown, canExport);
    for (const t of shownTexts) expect(text).toContain(t);
    for (const t of hidden) expect(text).not.toContain(t);
  });
});

describe('replacesShown', () => {
  it('takes the first build, the same build and any not older than the shown one', () => {
    const shown = { id: 'a', created_at: '2026-03-03T12:00:00Z' };
    expect(replacesShown(shown, null)).toBe(true);
    expect(replacesShown({ id: 'a', created_at: '2026-03-03T11:00:00Z' }, shown)).toBe(true);
    expect(replacesShown({ id: 'b', created_at: '2026-03-03T12:00:00Z' }, shown)).toBe(true);
    expect(replacesShown({ id: 'b', created_at: '2026-03-03T11:59:59Z' }, shown)).toBe(false);
  });
});
