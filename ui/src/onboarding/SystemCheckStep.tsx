// Step 1: the recorder's service and its storage.
import { formatBytes } from '../core/wasm';
import { ErrorNotice, Spinner } from '../kit';
import { checkRows } from './checks';
import type { SystemCheck } from './useSystemCheck';

export function SystemCheckStep({ check }: { check: SystemCheck }) {
  const rows = checkRows(check.health, check.volumes, formatBytes);
  const someFailed = rows.some((row) => row.ok === false);
  return (
    <>
      <h2 class="onboarding-heading">System check</h2>
      <p class="onboarding-text">The recorder needs a running service and a storage volume with free space.</p>
      <ul class="check-rows">
        {rows.map((row) => (
          <li key={row.label} class="check-row">
            {row.ok === null ? (
              <Spinner />
            ) : (
              <span class={`dot ${row.ok ? 'ok' : 'warn'}`} role="img" aria-label={row.ok ? 'OK' : 'Needs attention'} />
            )}
            <span class="check-label">{row.label}</span>
            <span class={row.label === 'Free space' ? 'check-detail tabular' : 'check-detail'}>{row.detail}</span>
          </li>
        ))}
      </ul>
      {check.health.error != null && <ErrorNotice error={check.health.error} />}
      {check.volumes.error != null && <ErrorNotice error={check.volumes.error} />}
      {!check.loading && someFailed && (
        <p class="onboarding-text">
          You can continue and fix this later under Storage and Health.{' '}
          <button type="button" class="link" onClick={check.recheck}>
            Check again
          </button>
        </p>
      )}
    </>
  );
}
