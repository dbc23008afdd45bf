// Benchmark entry: a load chart of a week at one-minute samples, drawn afresh on demand.
import { render } from 'preact';
import { MetricChart } from '../ui/src/health/MetricChart';

declare global {
  interface Window {
    drawWeek?: () => Promise<number>;
  }
}

const MINUTE = 60_000;
const WEEK = 7 * 24 * 60;
const to = Date.parse('2026-03-10T12:00:00Z');
const from = to - WEEK * MINUTE;
const wave = (i: number, period: number, low: number, high: number) => low + ((Math.sin(i / period) + 1) / 2) * (high - low);
const series = [
  { label: 'Whole computer', points: Array.from({ length: WEEK }, (_, i) => ({ t: from + i * MINUTE, v: wave(i, 90, 5, 60) })) },
  { label: 'Recorder', points: Array.from({ length: WEEK }, (_, i) => ({ t: from + i * MINUTE, v: wave(i, 40, 1, 15) })), dashed: true },
];

const root = document.createElement('div');
root.style.width = '1200px';
document.body.replaceChildren(root);

/** Milliseconds from the start of a render to the chart laid out on screen. */
window.drawWeek = () =>
  new Promise((done) => {
    render(null, root);
    const t0 = performance.now();
    render(<MetricChart title="Processor use" unit="percent" max={100} fromMs={from} toMs={to} stepS={60} series={series} />, root);
    // The chart draws once it has measured its box; wait for the frame that shows it.
    requestAnimationFrame(() => {
      root.querySelector('svg')?.getBoundingClientRect();
      done(performance.now() - t0);
    });
  });
