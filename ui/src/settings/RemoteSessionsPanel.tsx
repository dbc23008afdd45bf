// The people viewing this recorder through Torvena right now.
import { Button, Card, EmptyState, ErrorNotice, Spinner, useErrorToast } from '../kit';
import { errorStatus } from '../core/errors';
import { useLoader, useNow } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { agoLabel } from '../core/time';
import { capitalized } from './eventWords';
import { pathLabel } from './remote';

export const SESSIONS_POLL_MS = 5000;
const SINCE_TICK_MS = 30_000;

export function RemoteSessionsPanel() {
  const { api } = useConsoleAccess();
  const errorToast = useErrorToast();
  const load = useLoader(() => api.remoteSessions(), [api], SESSIONS_POLL_MS, 'last-arrival');
  const now = useNow(SINCE_TICK_MS);
  const disconnect = async (id: string) => {
    try {
      await api.closeRemoteSession(id);
    } catch (error) {
      // A viewer who has already gone is no failure.
      if (errorStatus(error) !== 404) errorToast(error);
    } finally {
      load.reload();
    }
  };
  const sessions = load.data;
  return (
    <Card title="Connected now" description="People viewing this recorder through Torvena at the moment." flush>
      {load.error != null && <ErrorNotice error={load.error} onRetry={load.reload} />}
      {!sessions ? (
        load.error == null && <Spinner />
      ) : sessions.length === 0 ? (
        <EmptyState compact title="Nobody is connected remotely" />
      ) : (
        <div class="table-scroll">
          <table class="table settings-table">
            <thead>
              <tr>
                <th>Who</th>
                <th class="hide-phone">Role</th>
                <th>Connection</th>
                <th class="hide-phone">Since</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {sessions.map((s) => {
                const path = pathLabel(s.path);
                const since = Date.parse(s.started_at);
                return (
                  <tr key={s.id}>
                    <td>
                      {s.name || s.email}
                      {s.name && s.email && s.email !== s.name && <div class="field-hint">{s.email}</div>}
                    </td>
                    <td class="hide-phone">{capitalized(s.role ?? '')}</td>
                    <td>
                      <span title={path.tip}>{path.label}</span>
                      {s.peer_addr && <span class="field-hint"> {s.peer_addr}</span>}
                    </td>
                    <td class="hide-phone">{Number.isNaN(since) ? '—' : agoLabel(since, now)}</td>
                    <td>
                      <Button small onClick={() => disconnect(s.id)}>
                        Disconnect
                      </Button>
                    </td>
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
