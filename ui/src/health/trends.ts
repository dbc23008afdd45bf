// The health tiles' short trend lines and the page head's line.
import type { RecorderHealth } from '../core/api';

/** Values a tile's trend line holds: a few minutes at the 5 s poll. */
export const TREND_LENGTH = 40;

export interface Trends {
  cpu: number[];
  mem: number[];
  rx: number[];
  tx: number[];
}

export const emptyTrends = (): Trends => ({ cpu: [], mem: [], rx: [], tx: [] });

const keep = (list: number[], value: number | null) => [...list, value ?? 0].slice(-TREND_LENGTH);

/** The trends after one more health answer; a reading the recorder did not give counts as 0. */
export function withAnswer(trends: Trends, health: RecorderHealth): Trends {
  return {
    cpu: keep(trends.cpu, health.cpu_pct),
    mem: keep(trends.mem, health.mem_pct),
    rx: keep(trends.rx, health.bandwidth.rx_bps),
    tx: keep(trends.tx, health.bandwidth.tx_bps),
  };
}

export function headLine(online: number | null, total: number, notRecording: number, version: string | undefined): string {
  let line = online == null ? 'Loading cameras…' : `${online} of ${total} ${total === 1 ? 'camera' : 'cameras'} online`;
  if (notRecording > 0) line += ` · ${notRecording} not recording`;
  if (version) line += ` · Version ${version}`;
  return line;
}
