import { cleanup, fireEvent, render, waitFor } from '@testing-library/preact';
import { afterEach, expect, it, vi } from 'vitest';
import { bundleFileName, DiagnosticsBundlePanel } from './DiagnosticsBundlePanel';

afterEach(cleanup);

it('names the bundle in local time', () => {
  expect(bundleFileName(new Date(2026, 2, 8, 3, 7))).toBe('torvena-diagnostics-20260308-0307.zip');
});

it.each([
  ['a saved file', 'local', () => Promise.resolve('/home/a/diag.zip'), 'Saved to /home/a/diag.zip', 'The background service\'s state'],
  ['a failure', 'remote', () => Promise.reject(new Error('disk full')), 'Could not save the bundle: Disk full.', 'If a recorder is installed on this computer too: its log files and service state'],
])('through a host, %s is reported and the host\'s part listed', async (_name, kind, save, notice, item) => {
  const native = { recordersList: vi.fn(async () => [{ id: 'r1', kind }]), saveDiagnostics: vi.fn(save) };
  const view = render(<DiagnosticsBundlePanel native={native} recorderId="r1" />);
  await waitFor(() => expect(view.container.textContent).toContain(item));
  fireEvent.click(view.getByRole('button', { name: 'Save diagnostics bundle…' }));
  await waitFor(() => expect(view.container.textContent).toContain(notice));
  expect(native.saveDiagnostics).toHaveBeenCalledWith('r1');
});

it('without a recorder or host the button is off', () => {
  const view = render(<DiagnosticsBundlePanel />);
  expect((view.getByRole('button', { name: 'Download diagnostics bundle' }) as HTMLButtonElement).disabled).toBe(true);
  expect(view.container.textContent).toContain('Not connected to a recorder.');
});
