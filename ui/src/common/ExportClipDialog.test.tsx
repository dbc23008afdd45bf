// Following a clip the recorder is slow to make: after 5 minutes the dialog
// says so and offers to check again, which follows the same clip.
import { act, cleanup, fireEvent, screen } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { CameraView } from '../core/state';
import { loadCore } from '../core/testing';
import { renderWithConsole } from './testing/renderWithConsole';
import { ExportClipDialog } from './ExportClipDialog';

beforeAll(loadCore);
afterEach(() => {
  vi.useRealTimers();
  cleanup();
});

const cam = { id: 'cam-1', name: 'Gate' } as CameraView;
const PREPARING = { id: 'clip-7', kind: 'clip', label: 'Gate', state: 'preparing' };

describe('ExportClipDialog', () => {
  it('an around export covers the seconds around the playhead, and a slow clip offers "Check again"', async () => {
    const at = Date.UTC(2026, 2, 3, 12, 0, 0);
    const { sent } = await renderWithConsole(<ExportClipDialog source={{ kind: 'around', cam, atMs: at }} onClose={() => {}} />, {
      'POST /v1/clips': PREPARING,
      'GET /v1/clips/clip-7': PREPARING,
    });
    vi.useFakeTimers({ toFake: ['setTimeout', 'Date'] });
    fireEvent.input(screen.getByLabelText('After the playhead: 30s'), { target: { value: '45' } });
    fireEvent.click(screen.getByRole('button', { name: 'Export' }));
    for (let waited = 0; waited <= 302_000; waited += 1_000) await act(async () => void (await vi.advanceTimersByTimeAsync(1_000)));
    expect(screen.getByText(/This is taking longer than usual\./)).toBeTruthy();
    expect(sent()[0].body).toMatchObject({ camera_id: 'cam-1', range_started_at: '2026-03-03T11:59:30.000Z', range_ended_at: '2026-03-03T12:00:45.000Z' });
    expect(screen.getByRole('button', { name: 'Check again' })).toBeTruthy();
  });
});
