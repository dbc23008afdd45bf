// The "Load" card: processor, memory and network of the computer and of the recorder.
import type { LoaderState } from '../core/loaders';
import { Card, ErrorNotice, Spinner } from '../kit';
import { pointsOf } from './chartMath';
import type { LoadedHistory } from './historyLoader';
import { MetricChart, type MetricChartProps } from './MetricChart';
import { RangeChoice } from './RangeChoice';
import type { RangeValue } from './ranges';

export interface LoadChartsProps {
  history: LoaderState<LoadedHistory>;
  range: RangeValue;
  onRange?: (range: RangeValue) => void;
}

export function LoadCharts({ history, range, onRange }: LoadChartsProps) {
  const { data, error, reload } = history;
  return (
    <Card
      title="Load"
      description="The computer the recorder runs on, and the recorder's own share."
      actions={onRange && <RangeChoice value={range} onChange={onRange} />}
    >
      {!data ? error ? <ErrorNotice error={error} onRetry={reload} /> : <Spinner /> : <LoadFigures loaded={data} error={error} reload={reload} />}
    </Card>
  );
}

function LoadFigures({ loaded, error, reload }: { loaded: LoadedHistory; error: unknown; reload: () => void }) {
  const host = loaded.data.host ?? [];
  const common = { fromMs: loaded.fromMs, toMs: loaded.toMs, stepS: loaded.data.step_s };
  const figures: [string, MetricChartProps][] = [
    ['Processor', { ...common, title: 'Processor use', unit: 'percent', max: 100, series: [
      { label: 'Whole computer', points: pointsOf(host, 'cpu_pct') },
      { label: 'Recorder', points: pointsOf(host, 'proc_cpu_pct'), dashed: true },
    ] }],
    ['Memory', { ...common, title: 'Memory in use', unit: 'bytes', series: [
      { label: 'Whole computer', points: pointsOf(host, 'mem_used_bytes') },
      { label: 'Recorder', points: pointsOf(host, 'proc_rss_bytes'), dashed: true },
    ] }],
    ['Network', { ...common, title: 'Network traffic', unit: 'bits_per_s', series: [
      { label: 'In', points: pointsOf(host, 'rx_bps', 8) },
      { label: 'Out', points: pointsOf(host, 'tx_bps', 8), dashed: true },
    ] }],
  ];
  return (
    <>
      {error != null && <ErrorNotice error={error} onRetry={reload} />}
      {figures.map(([caption, chart]) => (
        <figure key={caption} class="health-figure">
          <figcaption>{caption}</figcaption>
          <MetricChart {...chart} />
        </figure>
      ))}
    </>
  );
}
