// How the health views reach the recorder: the console's backend when they
// sit inside the console, none elsewhere.
import type { RecorderBackend } from '../backend';
import { healthApi, type HealthApi } from '../api';
import type { ApiError } from '../wasm/types';
import { useOptionalConsole } from './ConsoleProvider';

export const NO_RECORDER: ApiError = { kind: 'network', message: 'no recorder' };

export function useHealthBackend(): RecorderBackend | null {
  return useOptionalConsole()?.backend ?? null;
}

/** Runs one health call, or fails with "no recorder" when there is no backend. */
export function healthLoad<T>(backend: RecorderBackend | null, call: (api: HealthApi) => Promise<T>): Promise<T> {
  if (!backend) return Promise.reject({ ...NO_RECORDER });
  return call(healthApi(backend));
}
