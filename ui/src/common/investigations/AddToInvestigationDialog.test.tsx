// The add dialog over the console state and a scripted recorder: a new
// investigation when none is open, and the one used last chosen next time.
import { fireEvent, screen, cleanup } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { CameraView } from '../../core/state';
import { loadCore } from '../../core/testing';
import { renderWithConsole, settle } from '../testing/renderWithConsole';
import { AddToInvestigationDialog } from './AddToInvestigationDialog';

beforeAll(loadCore);
afterEach(cleanup);

const cam = { id: 'cam-1', name: 'Gate' } as CameraView;
const AT = Date.UTC(2026, 2, 3, 12, 0, 0);
const SNAPSHOT = { kind: 'snapshot' as const, cam, atMs: AT };
const CASE = { id: 'case-9', title: 'Van', state: 'open', item_count: 1, created_at: '2026-03-03T11:00:00Z' };

describe('AddToInvestigationDialog', () => {
  it('with nothing open, names a new investigation and adds to it; the next use chooses it', async () => {
    const { sent } = await renderWithConsole(<AddToInvestigationDialog addition={SNAPSHOT} onClose={() => {}} />, {
      'GET /v1/cases': { items: [] },
      'POST /v1/cases': CASE,
      'POST /v1/cases/case-9/items': { id: 'item-1', kind: 'snapshot' },
    });
    expect(screen.getByText('There are no open investigations yet. Name a new one to start it with this.')).toBeTruthy();
    expect(screen.queryAllByRole('radio')).toHaveLength(0);
    const add = screen.getByRole('button', { name: 'Create and add' }) as HTMLButtonElement;
    expect(add.disabled).toBe(true);
    fireEvent.input(screen.getByLabelText('Name of the new investigation'), { target: { value: '  Van  ' } });
    fireEvent.input(screen.getByLabelText('Caption'), { target: { value: ' at the gate ' } });
    fireEvent.click(add);
    await settle();
    await settle();
    expect(sent()).toEqual([
      { method: 'POST', path: '/v1/cases', body: { title: 'Van' } },
      { method: 'POST', path: '/v1/cases/case-9/items', body: { kind: 'snapshot', camera_id: 'cam-1', from: new Date(AT).toISOString(), caption: 'at the gate' } },
    ]);
    cleanup();

    await renderWithConsole(<AddToInvestigationDialog addition={SNAPSHOT} onClose={() => {}} />, {
      'GET /v1/cases': { items: [{ ...CASE, id: 'case-1', title: 'Older' }, CASE] },
    });
    expect((screen.getByRole('radio', { name: /^Van/ }) as HTMLInputElement).checked).toBe(true);
    expect(screen.getByRole('button', { name: 'Add' })).toBeTruthy();
  });
});
