import { cleanup, render } from '@testing-library/preact';
import { afterEach, expect, it } from 'vitest';
import type { VolumeForecast } from '../core/api';
import { DiskHealthPanel } from './DiskHealthPanel';

afterEach(cleanup);

const volume = (over: Partial<VolumeForecast>): VolumeForecast => ({
  volume_id: 'v1',
  path: '/srv/footage',
  capacity_bytes: 2_000_000_000_000,
  free_bytes: 500_000_000_000,
  write_bytes_per_day: 86_400_000_000,
  oldest_recording_at: '2026-03-05T12:00:00-05:00',
  days_recorded: 12.5,
  days_of_footage_estimate: 30,
  days_until_full: 5.8,
  health: { status: 'good', detail: '', source: 'none' },
  ...over,
});
const loaded = (volumes: VolumeForecast[]) => ({ data: { volumes }, error: null, loading: false, reload: async () => {} });

it('words a disk\'s figures and warns when it fills within a week', () => {
  const view = render(<DiskHealthPanel forecast={loaded([volume({})])} />);
  const text = view.container.textContent!;
  for (const part of [
    'Healthy',
    '500 GB free of 2 TB',
    '86.4 GB a day',
    'Since 5 Mar 2026 (12 days)',
    'About 30 days of footage',
    'Full in5 days',
    'This disk does not report its health.',
    'This disk fills up in 5 days at the current rate. Keep footage for less time or add space.',
  ]) expect(text).toContain(part);
  expect(view.getByRole('meter', { name: '/srv/footage: space used' }).getAttribute('aria-valuenow')).toBe('75');
});

it.each([
  [{ write_bytes_per_day: null, oldest_recording_at: undefined, days_until_full: null, health: { status: 'odd', detail: 'SMART passed' } }, ['Not known yet', 'None yet', 'Health unknown', 'SMART passed'], ['Full in']],
  [{ write_bytes_per_day: 0, days_of_footage_estimate: null, days_until_full: null, capacity_bytes: 0, health: { status: 'failing', detail: '', source: 'smart' } }, ['Nothing at the moment', 'Room for—', 'Failing'], ['Health', 'Full in']],
])('leaves out what is not known (%#)', (over, shown, hidden) => {
  const view = render(<DiskHealthPanel forecast={loaded([volume(over as Partial<VolumeForecast>)])} />);
  const text = view.container.textContent!;
  for (const part of shown) expect(text).toContain(part);
  const labels = [...view.container.querySelectorAll('dt')].map((dt) => dt.textContent);
  for (const label of hidden) expect(labels).not.toContain(label);
  expect(text).not.toContain('fills up');
});

it('says when the recorder reported no disk', () => {
  expect(render(<DiskHealthPanel forecast={loaded([])} />).container.textContent).toContain('No recording disks');
});
