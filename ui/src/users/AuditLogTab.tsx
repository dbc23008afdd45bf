// The recorder's audit log: its 100 newest entries, filtered by outcome and
// by actor or action.
import { useState } from 'preact/hooks';
import type { RecorderUser } from '../core/api';
import { useLoader } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { Badge, dateTimeLabel, EmptyState, ErrorNotice, Segmented, Spinner, usePhoneLayout } from '../kit';
import { actorText, auditMatches, outcomeBadge, shortId, type OutcomeFilter } from './rules';

const COUNT = 100;

export function AuditLogTab({ users }: { users: RecorderUser[] }) {
  const { api } = useConsoleAccess();
  const phone = usePhoneLayout();
  const log = useLoader(() => api.audit(COUNT), [api]);
  const [find, setFind] = useState('');
  const [outcome, setOutcome] = useState<OutcomeFilter>('all');
  const entries = log.data ?? [];
  const shown = auditMatches(entries, users, outcome, find);

  const body = () => {
    if (log.error != null && !log.data) return <ErrorNotice error={log.error} onRetry={log.reload} />;
    if (!log.data) return <Spinner />;
    if (entries.length === 0)
      return <EmptyState title="No audit entries">Sign-ins and changes to the recorder are recorded here.</EmptyState>;
    if (shown.length === 0)
      return (
        <EmptyState
          title="No matching entries"
          action={
            <button
              type="button"
              class="link"
              onClick={() => {
                setFind('');
                setOutcome('all');
              }}
            >
              Clear filters
            </button>
          }
        >
          Nothing in the {entries.length} most recent entries matches.
        </EmptyState>
      );
    return (
      <>
        <div class="table-scroll">
          <table class="table users-table audit-table">
            <thead>
              <tr>
                <th>Time</th>
                {!phone && <th>Actor</th>}
                <th>Action</th>
                {!phone && <th>Resource</th>}
                <th>Outcome</th>
              </tr>
            </thead>
            <tbody>
              {shown.map((entry) => {
                const badge = outcomeBadge(entry.outcome);
                return (
                  <tr key={entry.id}>
                    <td>{dateTimeLabel(entry.occurred_at)}</td>
                    {!phone && <td title={entry.actor_kind === 'system' ? undefined : entry.actor_id}>{actorText(entry, users)}</td>}
                    <td>
                      <code>{entry.action}</code>
                    </td>
                    {!phone && (
                      <td>
                        {entry.resource_kind || '—'} {entry.resource_id && <span title={entry.resource_id}>{shortId(entry.resource_id)}</span>}
                      </td>
                    )}
                    <td>
                      <Badge tone={badge.tone}>{badge.text}</Badge>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
        {entries.length >= COUNT && <p class="field-hint">Showing the {COUNT} most recent entries.</p>}
      </>
    );
  };

  return (
    <div class="audit-tab">
      <div class="audit-filters">
        <input type="search" placeholder="Filter by actor or action" aria-label="Filter by actor or action" value={find} onInput={(e) => setFind(e.currentTarget.value)} />
        <Segmented
          label="Outcome"
          value={outcome}
          options={[
            { value: 'all', label: 'All' },
            { value: 'failures', label: 'Failures' },
          ]}
          onChange={setOutcome}
        />
      </div>
      {body()}
    </div>
  );
}
