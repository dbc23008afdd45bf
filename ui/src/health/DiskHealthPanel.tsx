// The "Disks" card: each recording disk's space, write rate, footage kept,
// room left, hardware health and write-rate chart. The recorder computes the
// figures; this card only words them.
import type { ComponentChildren } from 'preact';
import type { StorageForecast, VolumeForecast } from '../core/api';
import type { LoaderState } from '../core/loaders';
import { Badge, Card, EmptyState, ErrorNotice, KeyValueList, Meter, Notice, Spinner, type Tone } from '../kit';
import { pointsOf } from './chartMath';
import { formatMetric } from './formatMetric';
import { daysText, longDate } from './healthTexts';
import type { LoadedHistory } from './historyLoader';
import { MetricChart } from './MetricChart';
import { own } from '../core/own';

// Below this many days until full the card warns.
const FILLS_SOON_DAYS = 7;

const HEALTH: Record<string, [string, Tone | null]> = {
  good: ['Healthy', 'ok'],
  warning: ['Warning', 'warn'],
  failing: ['Failing', 'danger'],
};

function HealthBadge({ status }: { status?: string }) {
  const [label, tone] = own(HEALTH, status) ?? ['Health unknown', null];
  return tone ? <Badge tone={tone}>{label}</Badge> : <Badge>{label}</Badge>;
}

const lower = (text: string) => text.toLowerCase();

function writing(perDay: number | null): string {
  if (perDay == null) return 'Not known yet';
  return perDay > 0 ? `${formatMetric(perDay, 'bytes')} a day` : 'Nothing at the moment';
}

function footageKept(v: VolumeForecast): string {
  const oldest = v.oldest_recording_at ? Date.parse(v.oldest_recording_at) : NaN;
  if (Number.isNaN(oldest)) return 'None yet';
  return `Since ${longDate(oldest)}` + (v.days_recorded != null ? ` (${daysText(v.days_recorded)})` : '');
}

function healthDetail(v: VolumeForecast): string {
  if (v.health?.detail) return v.health.detail;
  return v.health?.source === 'none' ? 'This disk does not report its health.' : '';
}

function Volume({ v, history }: { v: VolumeForecast; history?: LoadedHistory }) {
  const used = v.capacity_bytes > 0 ? (v.capacity_bytes - v.free_bytes) / v.capacity_bytes : 0;
  const rows: { label: ComponentChildren; value: ComponentChildren }[] = [
    { label: 'Space', value: `${formatMetric(v.free_bytes, 'bytes')} free of ${formatMetric(v.capacity_bytes, 'bytes')}` },
    { label: 'Writing', value: writing(v.write_bytes_per_day) },
    { label: 'Footage kept', value: footageKept(v) },
    { label: 'Room for', value: v.days_of_footage_estimate != null ? `About ${lower(daysText(v.days_of_footage_estimate))} of footage` : '—' },
    { label: 'Full in', value: v.days_until_full != null ? lower(daysText(v.days_until_full)) : null },
    { label: 'Health', value: healthDetail(v) },
  ];
  const volumeHistory = history?.data.volumes?.find((h) => h.volume_id === v.volume_id);
  return (
    <div class="health-disk">
      <div class="health-disk-head">
        <span class="health-disk-path" title={v.path}>
          {v.path}
        </span>
        <HealthBadge status={v.health?.status} />
      </div>
      <Meter value={used} tone="auto" label={`${v.path}: space used`} />
      <KeyValueList rows={rows} />
      {v.days_until_full != null && v.days_until_full < FILLS_SOON_DAYS && (
        <Notice tone="warn">
          This disk fills up in {lower(daysText(v.days_until_full))} at the current rate. Keep footage for less time or add space.
        </Notice>
      )}
      {history && (
        <figure class="health-figure">
          <figcaption>Write rate</figcaption>
          <MetricChart
            title={`Footage written to ${v.path}`}
            unit="bytes_per_s"
            fromMs={history.fromMs}
            toMs={history.toMs}
            stepS={history.data.step_s}
            height={120}
            series={[{ label: 'Written', points: pointsOf(volumeHistory?.points, 'write_bps') }]}
          />
        </figure>
      )}
    </div>
  );
}

export interface DiskHealthPanelProps {
  forecast: LoaderState<StorageForecast>;
  history?: LoadedHistory;
  actions?: ComponentChildren;
}

export function DiskHealthPanel({ forecast, history, actions }: DiskHealthPanelProps) {
  const { data, error, reload } = forecast;
  const volumes = data?.volumes ?? [];
  return (
    <Card title="Disks" actions={actions}>
      {!data ? (
        error ? <ErrorNotice error={error} onRetry={reload} /> : <Spinner />
      ) : (
        <>
          {!volumes.length ? (
            <EmptyState title="No recording disks">The recorder has not reported a disk to record to.</EmptyState>
          ) : (
            volumes.map((v) => <Volume key={v.volume_id} v={v} history={history} />)
          )}
          {error != null && <ErrorNotice error={error} onRetry={reload} />}
        </>
      )}
    </Card>
  );
}
