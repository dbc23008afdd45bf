import { cleanup, fireEvent, render } from '@testing-library/preact';
import { afterEach, expect, it } from 'vitest';
import type { CameraHealthReport } from '../core/api';
import { CameraHealthBody, CameraHealthPanel } from './CameraHealthPanel';

afterEach(cleanup);

const to = Date.parse('2026-03-10T15:00:00-04:00');
const from = to - 86_400_000;
const gap = (hoursAgo: number, seconds: number, open = false) => ({
  start: new Date(to - hoursAgo * 3_600_000).toISOString(),
  end: open ? null : new Date(to - hoursAgo * 3_600_000 + seconds * 1000).toISOString(),
  seconds,
  reason: 'camera offline',
});
const camera = (over: Partial<CameraHealthReport>): CameraHealthReport => ({
  camera_id: 'c1',
  name: 'Gate',
  online: true,
  online_since: new Date(to - 27 * 3_600_000).toISOString(),
  uptime_pct: 99.54,
  bitrate_bps: 2_400_000,
  frames_in_error: 0,
  packets_lost: 0,
  points: [],
  gaps: [],
  ...over,
});

it('words each camera: online time, uptime, bitrate, drops and gaps', () => {
  const cameras = [
    camera({}),
    camera({ camera_id: 'c2', name: 'Yard', online: false, last_error: 'no answer', uptime_pct: null, frames_in_error: 1_500, packets_lost: null, gaps: [gap(2, 125), gap(1, 600, true)] }),
  ];
  const view = render(<CameraHealthBody cameras={cameras} fromMs={from} toMs={to} rangeLabel="24 hours" />);
  const rows = view.getAllByRole('row').map((r) => r.textContent);
  // Each bitrate line has its spoken summary; these cameras sent no points.
  expect(rows[1]).toBe(' GateOnline for 1 day, 3 hours100%2.4 Mb/sNo data for this period.NoneNone');
  expect(rows[2]).toBe(' Yardno answer——No data for this period.1.5k frames2 · 12 min 5 s');
  expect(view.getByText('1.5k frames').getAttribute('title')).toBe('1500 frames with errors, packets lost not counted for this camera');
  fireEvent.click(view.getByRole('button', { name: '2 · 12 min 5 s' }));
  expect(view.container.querySelector('.health-gap-row')!.textContent).toContain('14:00 – now · 10 min so far · camera offline');
});

it('lists the newest 8 recording gaps until all are asked for', () => {
  const gaps = Array.from({ length: 10 }, (_, i) => gap(i + 1, 60));
  const view = render(<CameraHealthBody cameras={[camera({ gaps })]} fromMs={from} toMs={to} rangeLabel="24 hours" />);
  expect(view.container.querySelectorAll('.health-gaps li')).toHaveLength(8);
  expect(view.container.querySelector('.health-gaps li')!.textContent).toContain('14:00');
  fireEvent.click(view.getByRole('button', { name: 'Show all 10' }));
  expect(view.container.querySelectorAll('.health-gaps li')).toHaveLength(10);
});

it('says so without cameras, gaps or a recorder', () => {
  expect(render(<CameraHealthBody cameras={[]} fromMs={from} toMs={to} rangeLabel="1 hour" />).container.textContent).toContain('No cameras');
  cleanup();
  expect(render(<CameraHealthBody cameras={[camera({})]} fromMs={from} toMs={to} rangeLabel="1 hour" />).container.textContent).toContain(
    'No gaps in the last 1 hour: every camera recorded whenever it was meant to.',
  );
  cleanup();
  expect(render(<CameraHealthPanel range="1h" />).container.textContent).toContain('Not connected to a recorder.');
});
