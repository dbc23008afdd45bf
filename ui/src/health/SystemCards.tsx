// The "Network", "Recorder" and "Recent activity" cards of the health screen.
import type { AuditEntry, NetworkInfo, RecorderUser, SystemInfo } from '../core/api';
import type { LoaderState } from '../core/loaders';
import type { Section } from '../core/state';
import { whenLabel } from '../core/time';
import { Badge, Card, EmptyState, ErrorNotice, KeyValueList, Spinner } from '../kit';

export function NetworkCard({ network }: { network: LoaderState<NetworkInfo> }) {
  const { data, error, reload } = network;
  if (!data) return <Card title="Network">{error ? <ErrorNotice error={error} onRetry={reload} /> : <Spinner />}</Card>;
  const interfaces = (data.interfaces ?? []).filter((i) => !i.is_loopback);
  return (
    <Card title="Network">
      <KeyValueList rows={[{ label: 'Hostname', value: data.hostname || '—' }]} />
      {!interfaces.length ? (
        <p>No network interfaces reported.</p>
      ) : (
        <ul class="health-interfaces">
          {interfaces.map((i) => (
            <li key={i.name}>
              <span class={i.is_up ? 'dot ok' : 'dot'} role="img" aria-label={i.is_up ? 'Up' : 'Down'} /> <strong>{i.name}</strong>
              {!i.is_up && ' Down'} <span class="health-sub">{i.hardware_addr}</span> {(i.addresses ?? []).join(', ') || '—'}
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}

export function RecorderCard({ info, hostname }: { info: LoaderState<SystemInfo>; hostname?: string }) {
  const { data, error, reload } = info;
  return (
    <Card title="Recorder">
      {!data && error ? (
        <ErrorNotice error={error} onRetry={reload} />
      ) : (
        <KeyValueList
          rows={[
            { label: 'Version', value: data?.version || '—' },
            { label: 'Recorder ID', value: <span class="mono">{data?.recorder_id || '—'}</span> },
            { label: 'Hostname', value: hostname },
          ]}
        />
      )}
    </Card>
  );
}

function actorName(entry: AuditEntry, users: readonly RecorderUser[]): string {
  const user = users.find((u) => u.id === entry.actor_id);
  return user?.display_name || user?.username || entry.actor_id || entry.actor_kind || '—';
}

export interface RecentActivityProps {
  audit: LoaderState<AuditEntry[]>;
  users: readonly RecorderUser[];
  go: (section: Section) => void;
  now: number;
}

export function RecentActivityCard({ audit, users, go, now }: RecentActivityProps) {
  const { data, error, reload } = audit;
  const link = (
    <button type="button" class="link" onClick={() => go('users')}>
      View audit log
    </button>
  );
  return (
    <Card title="Recent activity" actions={link}>
      {!data ? (
        error ? <ErrorNotice error={error} onRetry={reload} /> : <Spinner />
      ) : !data.length ? (
        <EmptyState title="No recent activity">Sign-ins and configuration changes are listed here as they happen.</EmptyState>
      ) : (
        <div class="table-scroll">
          <table class="health-table">
            <thead>
              <tr>
                <th>Time</th>
                <th class="hide-phone">Actor</th>
                <th>Action</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {data.slice(0, 12).map((e) => {
                const at = Date.parse(e.occurred_at);
                return (
                  <tr key={e.id}>
                    <td>{Number.isNaN(at) ? '—' : whenLabel(at, now)}</td>
                    <td class="hide-phone">{actorName(e, users)}</td>
                    <td>{e.action}</td>
                    <td>{e.outcome !== 'success' && (e.outcome === 'denied' ? <Badge tone="warn">Denied</Badge> : <Badge tone="danger">Failed</Badge>)}</td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
    </Card>
  );
}
