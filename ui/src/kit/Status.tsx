// Small displays: status dots and badges, the spinner, the meter and the sparkline.
import type { ComponentChildren } from 'preact';
import { LoaderCircle } from 'lucide-preact';
import type { CameraState } from '../core/wasm';
import { own } from '../core/own';
import { classes } from './classes';

export type Tone = 'ok' | 'warn' | 'danger' | 'info' | 'neutral';

const STATUS: Record<CameraState, { text: string; tone: Tone }> = {
  online: { text: 'Online', tone: 'ok' },
  degraded: { text: 'Reconnecting', tone: 'warn' },
  offline: { text: 'Offline', tone: 'danger' },
};

/** The word a camera's status is shown with: "Online", "Reconnecting" or "Offline". */
export function statusText(status: CameraState): string {
  return (STATUS[status] ?? STATUS.offline).text;
}

export function StatusDot({ status }: { status: CameraState }) {
  const { text, tone } = own(STATUS, status) ?? STATUS.offline;
  return <span class={`dot ${tone}`} role="img" aria-label={text} />;
}

export function StatusBadge({ status }: { status: CameraState }) {
  const { text, tone } = own(STATUS, status) ?? STATUS.offline;
  return (
    <span class={`badge ${tone}`}>
      <span class={`dot ${tone}`} aria-hidden="true" />
      {text}
    </span>
  );
}

export interface BadgeProps {
  tone?: Tone;
  solid?: boolean;
  children?: ComponentChildren;
}

export function Badge({ tone = 'neutral', solid, children }: BadgeProps) {
  return <span class={classes('badge', tone, solid && 'solid')}>{children}</span>;
}

export function Spinner() {
  return (
    <span class="spinner" role="status" aria-label="Loading">
      <LoaderCircle size={16} class="spin" aria-hidden="true" />
    </span>
  );
}

export type MeterTone = 'auto' | 'ok' | 'warn' | 'danger' | 'none';

// "auto" reads a fill level: nearly full is a danger, getting full a warning.
const AUTO_DANGER = 0.9;
const AUTO_WARN = 0.75;

export interface MeterProps {
  value?: number | null;
  tone?: MeterTone;
  label?: string;
}

export function Meter({ value, tone = 'none', label }: MeterProps) {
  const fill = typeof value === 'number' && value > 0 ? Math.min(value, 1) : 0;
  const shown =
    tone === 'auto' ? (fill >= AUTO_DANGER ? 'danger' : fill >= AUTO_WARN ? 'warn' : 'none') : tone;
  const percent = Math.round(fill * 100);
  return (
    <div
      class={classes('meter', shown !== 'none' && shown)}
      role="meter"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
    >
      <span class="meter-fill" style={{ width: `${fill * 100}%` }} />
    </div>
  );
}

export interface SparklineProps {
  values: number[];
  max?: number;
  height?: number;
}

// The points of a sparkline in a 100-wide box of the given height.
function sparkPoints(values: number[], max: number | undefined, height: number): string {
  const top = Math.max(max ?? 0, ...values, 0.000000001);
  const last = values.length - 1;
  return values
    .map((v, i) => `${((i / last) * 100).toFixed(2)},${(height - 1 - (v / top) * (height - 2)).toFixed(2)}`)
    .join(' ');
}

export function Sparkline({ values, max, height = 28 }: SparklineProps) {
  return (
    <svg class="sparkline" viewBox={`0 0 100 ${height}`} preserveAspectRatio="none" height={height} aria-hidden="true">
      {values.length >= 2 && (
        <polyline
          points={sparkPoints(values, max, height)}
          fill="none"
          stroke="var(--text)"
          stroke-width="1.25"
          vector-effect="non-scaling-stroke"
        />
      )}
    </svg>
  );
}
