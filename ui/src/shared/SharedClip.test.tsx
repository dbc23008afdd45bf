// The shared clip page's states from the recorder's answers: the ready clip's
// parts, the title, and "Try again" asking once more.
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SharedClipPage } from './SharedClip';

const TOKEN = 'Q'.repeat(43);

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const answers = (...replies: [number, unknown][]) => {
  const fetcher = vi.fn(async () => {
    const [status, body] = replies.length > 1 ? replies.shift()! : replies[0];
    return new Response(JSON.stringify(body), { status });
  });
  vi.stubGlobal('fetch', fetcher);
  return fetcher;
};

describe('SharedClipPage', () => {
  it('shows a ready clip with its facts, download and title', async () => {
    answers([200, {
      video_url: '/v1/media/shared/x/video.mp4?sig=1',
      range_started_at: '2026-03-03T10:00:00Z',
      range_ended_at: '2026-03-03T10:01:30Z',
      label: 'Gate: van',
      camera_name: 'Gate',
      kind: 'timelapse',
      size_bytes: 1_500_000,
      site_name: 'Farm',
    }]);
    render(<SharedClipPage token={TOKEN} />);
    expect(await screen.findByRole('heading', { name: 'Gate: van' })).toBeTruthy();
    const link = screen.getByRole('link', { name: /Download, 1.5 MB/ });
    expect(link.getAttribute('href')).toBe(`${location.origin}/v1/media/shared/x/video.mp4?sig=1&download=1`);
    expect(link.getAttribute('download')).toBe('Gate van.mp4');
    expect(link.getAttribute('referrerpolicy')).toBe('no-referrer');
    expect(screen.getByText(/^Gate · /)).toBeTruthy();
    expect(screen.getByText('Time-lapse of 1 minute 30 seconds. This link has no end date.')).toBeTruthy();
    expect(screen.getByText('Shared from Farm.')).toBeTruthy();
    await waitFor(() => expect(document.title).toBe('Gate: van · Torvena'));
    fireEvent.error(document.querySelector('video')!);
    expect(await screen.findByText(/This browser cannot play this video/)).toBeTruthy();
  });

  it('asks again on "Try again" after a busy recorder, and shows the gone notice', async () => {
    const fetcher = answers([429, {}], [404, {}]);
    render(<SharedClipPage token={TOKEN} />);
    expect(await screen.findByText('Too many tries from this network. Wait a few minutes and try again.')).toBeTruthy();
    expect(document.title).toBe('Shared clip · Torvena');
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(await screen.findByText(/This link does not work\. It may have ended/)).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Try again' })).toBeNull();
    expect(fetcher).toHaveBeenCalledTimes(2);
  });
});
