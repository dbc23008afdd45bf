// The storage screen's figures: used, free, recorded per day, time until
// full and the number of recordings.
import { daysLeft, formatBytes } from '../core/wasm';
import { grouped } from '../core/storage/counts';
import { figuresOf, timeUntilFull } from './usage';
import type { StorageBreakdown, StorageVolume } from '../core/storage/types';

function Figure({ label, value, small, under }: { label: string; value: string; small?: string; under?: string }) {
  return (
    <div class="figure">
      <span class="figure-label">{label}</span>
      <strong class="figure-value">
        {value}
        {small && <small> {small}</small>}
      </strong>
      {under && <span class="figure-under">{under}</span>}
    </div>
  );
}

export function Figures({ volumes, breakdown }: { volumes: StorageVolume[]; breakdown: StorageBreakdown }) {
  const { capacity, used, rate } = figuresOf(volumes);
  const left = capacity > 0 && rate > 0 ? daysLeft(capacity, used, rate) : null;
  return (
    <div class="figures">
      <Figure
        label="Used"
        value={capacity > 0 ? formatBytes(used) : '—'}
        small={capacity > 0 ? `of ${formatBytes(capacity)}` : undefined}
        under={capacity > 0 ? `${Math.round((used / capacity) * 100)}% of capacity` : 'No disk found'}
      />
      <Figure label="Free" value={capacity > 0 ? formatBytes(Math.max(0, capacity - used)) : '—'} />
      <Figure label="Recorded per day" value={rate > 0 ? formatBytes(rate * 86_400) : '—'} small={rate > 0 ? '/day' : undefined} />
      <Figure label="Time until full" value={timeUntilFull(left)} under="at this rate" />
      <Figure label="Recordings" value={typeof breakdown.segment_count === 'number' ? grouped(breakdown.segment_count) : '—'} />
    </div>
  );
}
