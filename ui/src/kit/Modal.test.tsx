import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Button } from './Button';
import { ConfirmDialog } from './ConfirmDialog';
import { Modal, SidePanel } from './Modal';

afterEach(cleanup);

function tab(shift = false) {
  fireEvent.keyDown(document.activeElement!, { key: 'Tab', shiftKey: shift });
}

function escape() {
  fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
}

describe('Modal', () => {
  it('traps focus between its first and last controls and gives it back on closing', async () => {
    function Page() {
      const [open, setOpen] = useState(false);
      return (
        <>
          <button onClick={() => setOpen(true)}>Rename</button>
          {open && (
            <Modal title="Rename camera" onClose={() => setOpen(false)} footer={<button disabled>Save</button>}>
              <input type="hidden" name="id" />
              <input aria-label="Name" />
              <a href="#/help">Help</a>
            </Modal>
          )}
        </>
      );
    }
    render(<Page />);
    const opener = screen.getByRole('button', { name: 'Rename' });
    opener.focus();
    await act(async () => void fireEvent.click(opener));

    const dialog = screen.getByRole('dialog', { name: 'Rename camera' });
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    const name = screen.getByRole('textbox', { name: 'Name' });
    const close = screen.getByRole('button', { name: 'Close' });
    const help = screen.getByRole('link', { name: 'Help' });
    expect(document.activeElement).toBe(name);
    // Order: Close (header), Name, Help; the disabled Save is skipped.
    help.focus();
    tab();
    expect(document.activeElement).toBe(close);
    tab(true);
    expect(document.activeElement).toBe(help);

    await act(async () => void escape());
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(opener);
  });

  it('Escape closes only the topmost dialog and goes no further', async () => {
    const pageKeys = vi.fn();
    document.addEventListener('keydown', pageKeys);
    function Page() {
      const [panel, setPanel] = useState(true);
      const [confirm, setConfirm] = useState(true);
      return (
        <>
          {panel && (
            <SidePanel title="Front door" onClose={() => setPanel(false)}>
              <p>Settings</p>
            </SidePanel>
          )}
          {confirm && (
            <ConfirmDialog title="Remove camera?" confirm="Remove" onConfirm={() => {}} onClose={() => setConfirm(false)}>
              The recordings stay.
            </ConfirmDialog>
          )}
        </>
      );
    }
    render(<Page />);
    await act(async () => void escape());
    expect(screen.queryByRole('dialog', { name: 'Remove camera?' })).toBeNull();
    expect(screen.getByRole('dialog', { name: 'Front door' })).toBeTruthy();
    await act(async () => void escape());
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(pageKeys).not.toHaveBeenCalled();
    document.removeEventListener('keydown', pageKeys);
  });

  it('a press on the scrim closes, a press inside does not; a form submits to onSubmit', async () => {
    const onClose = vi.fn();
    const onSubmit = vi.fn();
    render(
      <Modal title="Add note" onClose={onClose} onSubmit={onSubmit} footer={<Button type="submit">Add</Button>}>
        <input aria-label="Note" />
      </Modal>,
    );
    const dialog = screen.getByRole('dialog', { name: 'Add note' });
    fireEvent.mouseDown(screen.getByRole('textbox', { name: 'Note' }));
    fireEvent.mouseDown(dialog);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(dialog.parentElement!);
    expect(onClose).toHaveBeenCalledTimes(1);

    const submitted = fireEvent.submit(dialog.querySelector('form')!);
    expect(onSubmit).toHaveBeenCalledTimes(1);
    expect(submitted).toBe(false); // the page is not navigated
  });
});

describe('ConfirmDialog', () => {
  it('stays open and shows a failure under the question, then closes once the action succeeds', async () => {
    const onClose = vi.fn();
    let finish!: () => void;
    const onConfirm = vi
      .fn()
      .mockRejectedValueOnce({ kind: 'server', status: 409, message: 'camera is recording' })
      .mockImplementationOnce(() => new Promise<void>((resolve) => (finish = resolve)));
    render(
      <ConfirmDialog title="Remove camera?" confirm="Remove" danger onConfirm={onConfirm} onClose={onClose}>
        The recordings stay.
      </ConfirmDialog>,
    );
    const remove = screen.getByRole('button', { name: 'Remove' });
    expect(remove.className).toContain('btn-danger-solid');

    await act(async () => void fireEvent.click(remove));
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toBe('Camera is recording');
    expect(screen.getByText('The recordings stay.').compareDocumentPosition(alert)).toBe(Node.DOCUMENT_POSITION_FOLLOWING);
    expect(onClose).not.toHaveBeenCalled();
    expect((remove as HTMLButtonElement).disabled).toBe(false);

    await act(async () => void fireEvent.click(remove));
    expect(screen.queryByRole('alert')).toBeNull();
    expect((remove as HTMLButtonElement).disabled).toBe(true);
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => void finish());
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
  });
});
