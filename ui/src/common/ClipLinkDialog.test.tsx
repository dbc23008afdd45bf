// The link is copied whole, and the button says so for two seconds.
import { act, cleanup, fireEvent, screen } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { loadCore } from '../core/testing';
import { renderWithConsole } from './testing/renderWithConsole';
import { ClipLinkDialog } from './ClipLinkDialog';

beforeAll(loadCore);
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  cleanup();
});

const URL_GIVEN = 'https://nvr.example.net:9997/#/shared/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa';

describe('ClipLinkDialog', () => {
  it('"Copy" writes the link to the clipboard and reads "Copied" for 2 seconds', async () => {
    const copied: string[] = [];
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText: async (text: string) => void copied.push(text) } });
    await renderWithConsole(<ClipLinkDialog clip={{ id: 'c1', label: 'Gate' }} onClose={() => {}} />, {
      'POST /v1/clips/c1/shares': { url: URL_GIVEN, address: 'https://nvr.example.net:9997', address_source: 'setting', share: { id: 's1', expires_at: null } },
    });
    await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'Create link' })));
    await act(async () => void (await new Promise((r) => setTimeout(r, 0))));
    vi.useFakeTimers();
    await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'Copy' })));
    expect(copied).toEqual([URL_GIVEN]);
    expect(screen.getByRole('button', { name: 'Copied' })).toBeTruthy();
    await act(async () => void (await vi.advanceTimersByTimeAsync(1_999)));
    expect(screen.getByRole('button', { name: 'Copied' })).toBeTruthy();
    await act(async () => void (await vi.advanceTimersByTimeAsync(1)));
    expect(screen.getByRole('button', { name: 'Copy' })).toBeTruthy();
    expect(screen.getByText('No end date')).toBeTruthy();
  });
});
