// A card of the recorder's self-checks, worst first, folded to the ones that need a look.
import type { ComponentChildren } from 'preact';
import { CircleCheck, CircleMinus, CircleX, TriangleAlert } from 'lucide-preact';
import { useState } from 'preact/hooks';
import type { HealthCheck } from '../core/api';
import { classifyError, errorMessage } from '../core/errors';
import type { LoaderState } from '../core/loaders';
import { Card, Notice, RetryLink, Spinner } from '../kit';
import { checkState, checksSummary, foldChecks, sortChecks } from './checks';

const ICONS = { ok: CircleCheck, warn: TriangleAlert, danger: CircleX, skip: CircleMinus };

const FAILURE_TEXT = {
  down: 'The recorder is not answering, so it cannot check itself.',
  signed_out: 'Your session with this recorder has ended. Sign in to it again to see its checks.',
  forbidden: "Your account cannot see the recorder's checks. An administrator can.",
};

export interface ChecksPanelProps {
  /** The checks' loader; answers nothing without a recorder. */
  loaded: LoaderState<{ checks: HealthCheck[] } | null>;
  /** Asks for the checks again after a failure. */
  onRetry?: () => void;
  actions?: ComponentChildren;
  title?: string;
  fold?: boolean;
  connected: boolean;
}

export function ChecksPanel({ loaded, onRetry, actions, title = 'Checks', fold = false, connected }: ChecksPanelProps) {
  const [unfolded, setUnfolded] = useState(false);
  const checks = loaded.data?.checks;
  const sorted = sortChecks(checks ?? []);
  const { shown, more } = foldChecks(sorted, !fold || unfolded);
  const kind = loaded.error != null ? classifyError(loaded.error) : null;
  return (
    <Card title={title} description={checks && checksSummary(checks)} actions={actions}>
      {!connected ? (
        <p>Not connected to a recorder.</p>
      ) : !checks && loaded.error == null ? (
        <p>
          <Spinner /> Checking… this can take a few seconds.
        </p>
      ) : null}
      {kind && (
        <Notice tone={kind === 'down' ? 'danger' : 'warn'}>
          {kind === 'other' ? errorMessage(loaded.error) : FAILURE_TEXT[kind]}
          {onRetry && (
            <>
              {' '}
              <RetryLink onRetry={onRetry} />
            </>
          )}
        </Notice>
      )}
      {shown.length > 0 && (
        <ul class="health-checks">
          {shown.map((c) => {
            const state = checkState(c.status);
            const Glyph = ICONS[state.tone];
            return (
              <li key={c.id} class="health-check">
                <span class={`health-check-${state.tone}`} role="img" aria-label={state.label}>
                  <Glyph size={16} aria-hidden="true" />
                </span>
                <div>
                  <strong>{c.title}</strong>
                  {c.detail && <div>{c.detail}</div>}
                  {(c.status === 'failed' || c.status === 'warning') && c.fix && <div>What to do: {c.fix}</div>}
                </div>
              </li>
            );
          })}
        </ul>
      )}
      {more && (
        <button type="button" class="link" onClick={() => setUnfolded(true)}>
          {more}
        </button>
      )}
    </Card>
  );
}
