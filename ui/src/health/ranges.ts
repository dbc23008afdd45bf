// The time ranges the health screen shows, and how often each is read again.

export type RangeValue = '1h' | '24h' | '7d' | '30d';

export interface HealthRange {
  value: RangeValue;
  label: string;
  lengthMs: number;
  pollMs: number;
}

export const RANGES: HealthRange[] = [
  { value: '1h', label: '1 hour', lengthMs: 3_600_000, pollMs: 60_000 },
  { value: '24h', label: '24 hours', lengthMs: 86_400_000, pollMs: 300_000 },
  { value: '7d', label: '7 days', lengthMs: 604_800_000, pollMs: 900_000 },
  { value: '30d', label: '30 days', lengthMs: 2_592_000_000, pollMs: 900_000 },
];

/** The range for a value; anything unknown counts as a day. */
export function rangeOf(value: string): HealthRange {
  return RANGES.find((r) => r.value === value) ?? RANGES[1];
}

/** The span a range covers when it ends at `now`. */
export function rangeSpan(value: string, now: number): { fromMs: number; toMs: number } {
  return { fromMs: now - rangeOf(value).lengthMs, toMs: now };
}
