// Storage dialogs and rows over the real console state: what they send, and
// what they refuse to send.
import { cleanup, fireEvent, screen, within } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { loadCore } from '../core/testing';
import { ClipRow } from './ClipRow';
import { RetireDiskDialog } from './DiskDialogs';
import { renderWithConsole, settle } from '../common/testing/renderWithConsole';
import type { Clip, StorageVolume } from '../core/storage/types';

beforeAll(loadCore);
afterEach(cleanup);

const disk = (over: Partial<StorageVolume>) =>
  ({ id: 'v1', mount_path: '/mnt/a', status: 'healthy', condition: 'ok', is_default: false, capacity_bytes: 1, used_bytes: 0, ...over }) as StorageVolume;

describe('retiring a disk', () => {
  it('is refused when its cameras have nowhere else to go', async () => {
    const volume = disk({ cameras_recording: 2 });
    const { sent } = await renderWithConsole(
      <RetireDiskDialog volume={volume} volumes={[volume, disk({ id: 'v2', state: 'retired' })]} onClose={() => {}} onDone={() => {}} />,
    );
    expect(screen.getByRole('status').textContent).toBe(
      '2 cameras record to this disk, and no other disk can take them now. Add a disk, or bring one back, first.',
    );
    expect((screen.getByRole('button', { name: 'Retire disk' }) as HTMLButtonElement).disabled).toBe(true);
    expect(sent()).toEqual([]);
  });

  it('sends a target only when cameras record there', async () => {
    const onDone = vi.fn();
    const other = disk({ id: 'v2', mount_path: '/mnt/b', is_default: true });
    for (const [cameras, body] of [
      [0, {}],
      [1, { to_volume_id: 'v2' }],
    ] as const) {
      const volume = disk({ cameras_recording: cameras });
      const { sent } = await renderWithConsole(
        <RetireDiskDialog volume={volume} volumes={[volume, other]} onClose={() => {}} onDone={onDone} />,
      );
      if (cameras) expect((screen.getByLabelText('The camera that records here records to') as HTMLSelectElement).value).toBe('v2');
      fireEvent.click(screen.getByRole('button', { name: 'Retire disk' }));
      await settle();
      expect(sent()).toEqual([{ method: 'POST', path: '/v1/storage-volumes/v1/retire', body }]);
      cleanup();
    }
    expect(onDone).toHaveBeenCalledTimes(2);
  });
});

describe('renaming a clip in place', () => {
  const clip = { id: 'c1', label: 'Gate', state: 'ready', kept: false } as Clip;
  const all = { create: true, download: true, delete: true, share: true };

  async function rename(typed: string, finish: (input: HTMLElement) => void) {
    const onChanged = vi.fn();
    const { sent } = await renderWithConsole(
      <ul>
        <ClipRow clip={clip} can={all} linksOffered phone={false} now={0} onAsk={() => {}} onChanged={onChanged} />
      </ul>,
      { 'PATCH /v1/clips/c1': { ...clip, label: typed.trim() } },
    );
    fireEvent.click(screen.getByRole('button', { name: 'Gate' }));
    const input = screen.getByLabelText('Name of the clip');
    fireEvent.input(input, { target: { value: typed } });
    finish(input);
    await settle();
    return { sent: sent(), onChanged };
  }

  it.each([['Gate'], ['   ']])('to %o sends nothing', async (typed) => {
    const { sent } = await rename(typed, (input) => fireEvent.keyDown(input, { key: 'Enter' }));
    expect(sent).toEqual([]);
    expect(screen.queryByLabelText('Name of the clip')).toBeNull();
  });

  it('saves once when Enter is followed by leaving the field', async () => {
    const { sent, onChanged } = await rename(' Gate at night ', (input) => {
      fireEvent.keyDown(input, { key: 'Enter' });
      fireEvent.blur(input);
    });
    expect(sent).toEqual([{ method: 'PATCH', path: '/v1/clips/c1', body: { label: 'Gate at night' } }]);
    expect(onChanged).toHaveBeenCalledTimes(1);
    expect(within(document.body).getByText('Clip renamed')).toBeTruthy();
  });
});
