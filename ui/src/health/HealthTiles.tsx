// The status, processor, memory and network tiles with their trend lines.
import type { RecorderHealth } from '../core/api';
import { formatBitrate, formatSpan } from '../core/wasm';
import { Sparkline, Spinner } from '../kit';
import { OVERALL } from './reasons';
import type { Trends } from './trends';

function Tile({ label, value, foot }: { label: string; value: preact.ComponentChildren; foot?: preact.ComponentChildren }) {
  return (
    <div class="health-tile">
      <div class="health-tile-label">{label}</div>
      <div class="health-tile-value">{value}</div>
      {foot}
    </div>
  );
}

const percent = (v: number | null | undefined) => (v == null ? '—' : `${Math.round(v)}%`);
const bitrate = (bytes: number | null | undefined) => (bytes == null ? '—' : formatBitrate(bytes * 8));

export function HealthTiles({ health, loading, trends }: { health?: RecorderHealth; loading: boolean; trends: Trends }) {
  const overall = health ? OVERALL.get(health.overall) : undefined;
  const status = overall ? (
    <>
      <span class={`dot ${overall.tone}`} aria-hidden="true" />
      {overall.label}
    </>
  ) : loading && !health ? (
    <Spinner />
  ) : (
    '—'
  );
  return (
    <div class="health-tiles">
      <Tile label="Status" value={status} foot={health?.uptime != null && <div class="health-sub">Up {formatSpan(health.uptime / 1_000_000)}</div>} />
      <Tile label="CPU" value={percent(health?.cpu_pct)} foot={<Sparkline values={trends.cpu} max={100} />} />
      <Tile label="Memory" value={percent(health?.mem_pct)} foot={<Sparkline values={trends.mem} max={100} />} />
      <Tile label="Network in" value={bitrate(health?.bandwidth.rx_bps)} foot={<Sparkline values={trends.rx} />} />
      <Tile label="Network out" value={bitrate(health?.bandwidth.tx_bps)} foot={<Sparkline values={trends.tx} />} />
    </div>
  );
}
