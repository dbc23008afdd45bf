import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../../kit';
import { BackupDialog } from './BackupDialog';

let made: (answer: { id: string; filename: string }) => void = () => {};
const api = {
  createBackup: vi.fn(() => new Promise<{ id: string; filename: string }>((resolve) => (made = resolve))),
  downloadBackup: vi.fn(async () => new Blob(['archive'])),
  discardBackup: vi.fn(async () => ({})),
};
vi.mock('../../core/state', () => ({ useConsoleAccess: () => ({ api }) }));

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

describe('the backup dialog', () => {
  it('cancelled while the recorder makes the backup, fetches nothing and deletes the archive', async () => {
    const onMade = vi.fn();
    const onClose = vi.fn();
    render(
      <ToastProvider>
        <BackupDialog minimum={8} restoreAllowed onMade={onMade} onClose={onClose} />
      </ToastProvider>,
    );
    fireEvent.input(screen.getByLabelText('Passphrase'), { target: { value: 'correct horse' } });
    fireEvent.input(screen.getByLabelText('Passphrase again'), { target: { value: 'correct horse' } });
    fireEvent.click(screen.getByRole('button', { name: 'Make backup' }));
    await waitFor(() => expect(api.createBackup).toHaveBeenCalledWith('correct horse'));
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onClose).toHaveBeenCalledTimes(1);

    made({ id: 'a1', filename: 'site.tvnbackup' });
    await waitFor(() => expect(api.discardBackup).toHaveBeenCalledWith('a1'));
    expect(api.downloadBackup).not.toHaveBeenCalled();
    expect(onMade).toHaveBeenCalledTimes(2);
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
