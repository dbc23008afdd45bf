// Number texts for the health screen's charts and panels. Kept apart from the
// core's byte and bitrate texts because these scale by 1,000 with three
// significant digits, so a chart's ticks and read-out agree with its cards.

export type MetricUnit = 'percent' | 'bytes' | 'bits_per_s' | 'bytes_per_s' | 'count';

const SCALES: Record<Exclude<MetricUnit, 'percent'>, string[]> = {
  bytes: ['B', 'KB', 'MB', 'GB', 'TB', 'PB'],
  bits_per_s: ['b/s', 'kb/s', 'Mb/s', 'Gb/s', 'Tb/s'],
  bytes_per_s: ['B/s', 'KB/s', 'MB/s', 'GB/s', 'TB/s'],
  count: ['', 'k', 'M', 'G'],
};

/** A number with about `digits` significant digits, never more than two decimals, trailing zeros dropped. */
export function shortNumber(value: number, digits = 3): string {
  if (value === 0) return '0';
  const size = Math.abs(value);
  const decimals = Math.min(2, size >= 100 ? 0 : size >= 10 ? digits - 2 : digits - 1);
  return String(Number(value.toFixed(Math.max(0, decimals))));
}

function scaled(value: number, units: string[]): [string, string] {
  let n = value;
  let i = 0;
  while (Math.abs(n) >= 1000 && i < units.length - 1) {
    n /= 1000;
    i++;
  }
  return [shortNumber(n), units[i]];
}

export function formatMetric(value: number | null | undefined, unit: MetricUnit): string {
  if (value == null || !Number.isFinite(value)) return '—';
  if (unit === 'percent') {
    const text = value !== 0 && Math.abs(value) < 10 ? String(Number(value.toFixed(1))) : String(Math.round(value));
    return text + '%';
  }
  if (unit === 'count') {
    if (Math.abs(value) < 1000) return shortNumber(value);
    return scaled(value, SCALES.count).join('');
  }
  return scaled(value, SCALES[unit]).join(' ');
}
