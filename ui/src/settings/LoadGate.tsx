// What a section shows until its data arrives: a spinner, or the failure with "Try again".
import type { ComponentChildren } from 'preact';
import { ErrorNotice, Spinner } from '../kit';
import type { LoaderState } from '../core/loaders';

export function LoadGate<T>({ load, children }: { load: LoaderState<T>; children: (data: T) => ComponentChildren }) {
  if (load.data !== undefined) return <>{children(load.data)}</>;
  if (load.error != null) return <ErrorNotice error={load.error} onRetry={load.reload} />;
  return <Spinner />;
}
