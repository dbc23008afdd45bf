// A line chart of one or more series over a time range, drawn as SVG in a box
// that follows its container's width, with a cursor moved by pointer or keys.
import { useId, useState } from 'preact/hooks';
import { classes } from '../kit/classes';
import {
  cursorAfterKey,
  gapThreshold,
  linePath,
  nearestIndex,
  readoutTime,
  scaleTop,
  segmentsOf,
  timeTicks,
  valueAt,
  valueTicks,
  type ChartSeries,
} from './chartMath';
import { formatMetric, type MetricUnit } from './formatMetric';
import { useBoxWidth } from './useBoxWidth';
import './charts.css';

export interface MetricChartProps {
  title: string;
  series: ChartSeries[];
  unit: MetricUnit;
  fromMs: number;
  toMs: number;
  stepS?: number | null;
  max?: number;
  height?: number;
  compact?: boolean;
}

const MARGINS = { normal: [8, 8, 20, 52], compact: [2, 1, 2, 1] } as const;
const finiteValues = (s: ChartSeries) => s.points.map((p) => p.v).filter((v): v is number => v != null && Number.isFinite(v));

/** What a screen reader hears for the chart. */
export function chartSummary(series: ChartSeries[], unit: MetricUnit): string {
  if (!series.some((s) => finiteValues(s).length)) return 'No data for this period.';
  return series
    .map((s) => {
      const values = finiteValues(s);
      if (!values.length) return `${s.label}: no data`;
      const mean = values.reduce((a, b) => a + b, 0) / values.length;
      const f = (v: number) => formatMetric(v, unit);
      return `${s.label}: now ${f(values[values.length - 1])}, highest ${f(Math.max(...values))}, average ${f(mean)}`;
    })
    .join('. ');
}

export function MetricChart(props: MetricChartProps) {
  const { title, series, unit, fromMs, toMs, stepS, max, height = 140, compact = false } = props;
  const [boxRef, width] = useBoxWidth<HTMLDivElement>();
  const [cursor, setCursor] = useState<number | null>(null);
  const descriptionId = useId();
  const first = series[0]?.points ?? [];
  const threshold = gapThreshold(first, stepS);
  const span = Math.max(1, toMs - fromMs);

  const pointerAt = (event: PointerEvent) => {
    if (width == null || !first.length) return;
    const [, , , left] = compact ? MARGINS.compact : MARGINS.normal;
    const box = (event.currentTarget as HTMLElement).getBoundingClientRect();
    const plotWidth = Math.max(1, width - left - (compact ? MARGINS.compact[1] : MARGINS.normal[1]));
    const t = fromMs + ((event.clientX - box.left - left) / plotWidth) * span;
    setCursor(nearestIndex(first, t));
  };
  const onKeyDown = (event: KeyboardEvent) => {
    const next = cursorAfterKey(cursor, event.key, event.shiftKey, first.length);
    if (next === undefined) return;
    event.preventDefault();
    setCursor(next);
  };

  return (
    <div
      ref={boxRef}
      class={classes('chart-box', compact && 'compact')}
      role="img"
      aria-label={title}
      aria-describedby={descriptionId}
      tabIndex={compact ? undefined : 0}
      style={{ height: `${height}px` }}
      onPointerMove={pointerAt}
      onPointerDown={pointerAt}
      onPointerLeave={() => setCursor(null)}
      onBlur={() => setCursor(null)}
      onKeyDown={compact ? undefined : onKeyDown}
    >
      <span id={descriptionId} class="chart-hidden">
        {chartSummary(series, unit)}
      </span>
      {width != null && (
        <ChartDrawing {...props} width={width} height={height} compact={compact} cursor={cursor} threshold={threshold} span={span} />
      )}
    </div>
  );
}

interface DrawingProps extends MetricChartProps {
  width: number;
  height: number;
  compact: boolean;
  cursor: number | null;
  threshold: number;
  span: number;
}

function ChartDrawing({ series, unit, fromMs, toMs, stepS, max, width, height, compact, cursor, threshold, span }: DrawingProps) {
  const [top, right, bottom, left] = compact ? MARGINS.compact : MARGINS.normal;
  const plotWidth = Math.max(1, width - left - right);
  const plotHeight = Math.max(1, height - top - bottom);
  const ticks = valueTicks(scaleTop(series, unit === 'percent', max), compact ? 2 : 3);
  const scaleMax = ticks[ticks.length - 1];
  const x = (t: number) => left + ((t - fromMs) / span) * plotWidth;
  const y = (v: number) => top + plotHeight - (Math.min(v, scaleMax) / scaleMax) * plotHeight;
  const baseline = top + plotHeight;
  const hasData = series.some((s) => s.points.some((p) => p.v != null && Number.isFinite(p.v)));
  const cursorPoint = cursor != null ? series[0]?.points[cursor] : undefined;

  return (
    <svg class="chart" width={width} height={height} aria-hidden="true">
      {!compact &&
        ticks.map((v) => (
          <g key={v} class="chart-grid">
            <line x1={left} x2={left + plotWidth} y1={y(v)} y2={y(v)} />
            <text x={left - 6} y={y(v)} text-anchor="end" dominant-baseline="middle" class="chart-axis">
              {formatMetric(v, unit)}
            </text>
          </g>
        ))}
      {!compact &&
        timeTicks(fromMs, toMs, plotWidth).map((tick) => (
          <text key={tick.t} class="chart-axis" x={x(tick.t)} y={height - 5} text-anchor="middle">
            {tick.label}
          </text>
        ))}
      {series.map((s, index) => {
        const segments = segmentsOf(s.points, gapThreshold(s.points, stepS));
        return (
          <g key={index} class={classes('chart-series', `s${index}`, s.dashed && 'dashed')}>
            {segments.map((segment, i) => {
              if (segment.length === 1) return <circle key={i} class="chart-dot" cx={x(segment[0].t)} cy={y(segment[0].v)} r={1.5} />;
              const xy = segment.map((p) => [x(p.t), y(p.v)] as [number, number]);
              const line = linePath(xy);
              return (
                <g key={i}>
                  {index === 0 && (
                    <path class="chart-area" d={`${line}L${xy[xy.length - 1][0].toFixed(1)},${baseline.toFixed(1)}L${xy[0][0].toFixed(1)},${baseline.toFixed(1)}Z`} />
                  )}
                  <path class="chart-line" d={line} />
                </g>
              );
            })}
          </g>
        );
      })}
      {!hasData && !compact && (
        <text class="chart-axis chart-empty" x={left + plotWidth / 2} y={top + plotHeight / 2} text-anchor="middle">
          No data for this period
        </text>
      )}
      {!compact && series.length > 1 && (
        <g class="chart-legend">
          {series.map((s, i) => (
            <text key={i} class={classes('chart-axis', `s${i}`)} x={left + plotWidth - (series.length - 1 - i) * 90} y={top + 10} text-anchor="end">
              {s.label}
            </text>
          ))}
        </g>
      )}
      {cursorPoint && (
        <Cursor
          series={series}
          at={cursorPoint.t}
          x={x(cursorPoint.t)}
          y={y}
          top={top}
          baseline={baseline}
          rightHalf={x(cursorPoint.t) > left + plotWidth / 2}
          threshold={threshold}
          unit={unit}
          span={span}
        />
      )}
    </svg>
  );
}

interface CursorProps {
  series: ChartSeries[];
  at: number;
  x: number;
  y: (v: number) => number;
  top: number;
  baseline: number;
  rightHalf: boolean;
  threshold: number;
  unit: MetricUnit;
  span: number;
}

function Cursor({ series, at, x, y, top, baseline, rightHalf, threshold, unit, span }: CursorProps) {
  const values = series.map((s) => valueAt(s.points, at, threshold));
  const lines = [readoutTime(at, span), ...series.map((s, i) => (series.length > 1 ? `${s.label} ` : '') + formatMetric(values[i], unit))];
  return (
    <g class="chart-cursor">
      <line x1={x} x2={x} y1={top} y2={baseline} />
      {values.map((v, i) => v != null && <circle key={i} class={classes('chart-mark', `s${i}`)} cx={x} cy={y(v)} r={3} />)}
      <foreignObject x={rightHalf ? x - 168 : x + 8} y={top} width={160} height={16 * lines.length + 8}>
        <div class="chart-readout" aria-live="polite">
          {lines.map((line, i) => (
            <div key={i}>{line}</div>
          ))}
        </div>
      </foreignObject>
    </g>
  );
}
