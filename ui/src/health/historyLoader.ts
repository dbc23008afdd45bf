// The load history of a range ending now, read again at the range's pace.
import type { RecorderBackend } from '../core/backend';
import type { HealthHistory } from '../core/api';
import { useLoader, type LoaderState } from '../core/loaders';
import { healthLoad } from '../core/state/healthBackend';
import { rangeOf, rangeSpan } from './ranges';

export interface LoadedHistory {
  data: HealthHistory;
  fromMs: number;
  toMs: number;
}

/** Reads the history for `range`; the recorder picks the sample step. */
export function loadHistory(backend: RecorderBackend | null, range: string, now = Date.now()): Promise<LoadedHistory> {
  const { fromMs, toMs } = rangeSpan(range, now);
  return healthLoad(backend, (api) => api.history(fromMs, toMs)).then((data) => ({ data, fromMs, toMs }));
}

export function historyLoader(backend: RecorderBackend | null, range: string): LoaderState<LoadedHistory> {
  return useLoader(() => loadHistory(backend, range), [backend, range], rangeOf(range).pollMs);
}
