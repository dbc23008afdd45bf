// The download's header control and the panel that follows a build.
import type { Case } from '../core/api';
import { formatBytes } from '../core/wasm';
import { useNow } from '../core/loaders';
import { Button, Meter, Notice, whenLabel } from '../kit';
import type { CaseExportState } from './useCaseExport';

export function ExportControl({ state }: { state: CaseExportState }) {
  const { shown, starting, saving, build, save } = state;
  if (shown?.state === 'building')
    return (
      <Button busy disabled>
        Building
      </Button>
    );
  if (shown?.state === 'ready')
    return (
      <Button variant="primary" busy={saving} onClick={() => void save()}>
        Download ZIP
      </Button>
    );
  return (
    <Button variant="primary" busy={starting} onClick={() => void build()}>
      Download
    </Button>
  );
}

export const digestLabel = (sha256: string): string => `${sha256.slice(0, 12)}…`;

export function InvestigationExport({ investigation: c, state, canExport }: { investigation: Case; state: CaseExportState; canExport: boolean }) {
  const now = useNow(60_000);
  const e = state.shown;
  if (!e) return null;
  if (e.state === 'building') {
    const progress = e.progress ?? 0;
    return (
      <div class="investigation-export">
        <strong>Building the download</strong>
        <Meter value={progress} label="Download progress" />
        <span class="muted small">
          {Math.round(progress * 100)}%{e.stage ? ` · ${e.stage}` : ''}
        </span>
      </div>
    );
  }
  if (e.state === 'failed')
    return (
      <Notice tone="danger">
        The download could not be built. {e.error || 'The recorder gave no reason.'}
        {canExport && (
          <>
            {' '}
            <button type="button" class="link" onClick={() => void state.build()}>
              Try again
            </button>
          </>
        )}
      </Notice>
    );
  if (e.state !== 'ready') return null;
  const built = Date.parse(e.ready_at ?? e.created_at ?? '');
  const changed = Date.parse(c.updated_at) > Date.parse(e.created_at ?? '');
  const skipped = e.skipped ?? [];
  return (
    <div class="investigation-export">
      <strong>The download is ready</strong>
      <span class="muted small">
        {e.size_bytes != null && `${formatBytes(e.size_bytes)} · `}
        {`built ${whenLabel(built, now)} by ${e.requested_by ?? ''}`}
        {e.sha256 && (
          <>
            {' · SHA-256 '}
            <span title={`SHA-256 of the ZIP: ${e.sha256}`}>{digestLabel(e.sha256)}</span>
          </>
        )}
      </span>
      {canExport && (
        <Button small busy={state.starting} onClick={() => void state.build()}>
          Build again
        </Button>
      )}
      {changed && (
        <p class="small">
          The investigation has changed since this was built.{canExport && ' Build again to include the changes.'}
        </p>
      )}
      {skipped.length > 0 && (
        <Notice tone="warn">
          {skipped.length === 1 ? '1 item was left out of the ZIP:' : `${skipped.length} items were left out of the ZIP:`}
          <ul>
            {skipped.map((text, i) => (
              <li key={i}>{text}</li>
            ))}
          </ul>
        </Notice>
      )}
    </div>
  );
}
