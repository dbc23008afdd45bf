import { cleanup, fireEvent, render } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { MetricChart } from './MetricChart';

const MIN = 60_000;
const from = Date.parse('2026-03-10T10:00:00Z');
// Minutes 0-2, a gap, then minutes 8-9; the second series stops before the gap.
const series = [
  { label: 'In', points: [0, 1, 2, 8, 9].map((m) => ({ t: from + m * MIN, v: 1000 * (m + 1) })) },
  { label: 'Out', points: [0, 1, 2].map((m) => ({ t: from + m * MIN, v: 500 })), dashed: true },
];

function draw() {
  return render(<MetricChart title="Network traffic" unit="bits_per_s" series={series} fromMs={from} toMs={from + 10 * MIN} stepS={60} />);
}

afterEach(cleanup);

describe('MetricChart', () => {
  it('tells screen readers each series, and draws one line per segment', () => {
    const view = draw();
    const box = view.getByRole('img', { name: 'Network traffic' });
    expect(box.getAttribute('aria-describedby')).toBeTruthy();
    expect(view.container.textContent).toContain('In: now 10 kb/s, highest 10 kb/s, average 5 kb/s. Out: now 500 b/s, highest 500 b/s, average 500 b/s');
    expect(view.container.querySelectorAll('.s0 .chart-line')).toHaveLength(2);
    expect(view.container.querySelectorAll('.chart-area')).toHaveLength(2);
  });

  it('reads out the point after a gap with no value for a series that has none there', () => {
    const view = draw();
    const box = view.getByRole('img');
    fireEvent.keyDown(box, { key: 'End' });
    fireEvent.keyDown(box, { key: 'ArrowLeft' });
    const readout = view.container.querySelector('.chart-readout')!;
    expect(readout.textContent).toBe(['06:08', 'In 9 kb/s', 'Out —'].join(''));
    expect(view.container.querySelectorAll('.chart-mark')).toHaveLength(1);
    fireEvent.keyDown(box, { key: 'Escape' });
    expect(view.container.querySelector('.chart-readout')).toBeNull();
  });

  it('says so when there is no data', () => {
    const view = render(<MetricChart title="Memory" unit="bytes" series={[{ label: 'A', points: [] }]} fromMs={from} toMs={from + MIN} />);
    expect(view.container.textContent).toContain('No data for this period.');
  });
});
