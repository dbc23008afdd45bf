// Notifications: where the recorder sends them and what each place gets,
// then the daily summary and the recording-stop alerts.
import { Plus } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { Button, Card, ConfirmDialog, EmptyState, ErrorNotice, Spinner, useErrorToast, useToast } from '../kit';
import type { NotificationTarget } from '../core/api';
import { useLoader } from '../core/loaders';
import { useConsoleAccess } from '../core/state';
import { AddDestinationDialog } from './AddDestinationDialog';
import { DailySummaryPanel } from './DailySummaryPanel';
import { DestinationRow } from './DestinationRow';
import { DestinationRulesDialog } from './DestinationRulesDialog';
import { RecordingStopAlerts } from './RecordingStopAlerts';
import { testFailure } from './destinations';

export function NotificationSettings() {
  const { api, can } = useConsoleAccess();
  const toast = useToast();
  const errorToast = useErrorToast();
  const load = useLoader(() => Promise.all([api.notificationTargets(), api.eventTypes()]), [api]);
  const [adding, setAdding] = useState(false);
  const [editing, setEditing] = useState<NotificationTarget | null>(null);
  const [removing, setRemoving] = useState<NotificationTarget | null>(null);
  const [switching, setSwitching] = useState<string | null>(null);
  const targets = load.data?.[0];
  const types = load.data?.[1] ?? [];

  const onSwitch = async (target: NotificationTarget, enabled: boolean) => {
    setSwitching(target.id);
    try {
      await api.patchNotificationTarget(target.id, { enabled });
      toast(enabled ? 'Destination enabled' : 'Destination paused');
    } catch (error) {
      errorToast(error);
    } finally {
      setSwitching(null);
      load.reload();
    }
  };

  const onTest = async (target: NotificationTarget) => {
    try {
      const answer = await api.testNotificationTarget(target.id);
      if (answer?.ok) toast('Test delivered');
      else toast(testFailure(answer), 'error');
    } catch (error) {
      errorToast(error);
    }
  };

  const addButton = (
    <Button icon={Plus} onClick={() => setAdding(true)}>
      Add destination
    </Button>
  );

  return (
    <>
      <Card title="Destinations" description="Where the recorder sends notifications." actions={addButton}>
        {load.error != null && <ErrorNotice error={load.error} onRetry={load.reload} />}
        {targets === undefined ? (
          load.error == null && <Spinner />
        ) : targets.length === 0 ? (
          <EmptyState title="No destinations yet" action={addButton}>
            Send alerts to an address of your own (webhook), an email address, or the ntfy app. For Home Assistant, see
            Smart home on the Extensions page.
          </EmptyState>
        ) : (
          <ul class="destination-list">
            {targets.map((target) => (
              <DestinationRow
                key={target.id}
                target={target}
                types={types}
                switching={switching === target.id}
                onEdit={() => setEditing(target)}
                onTest={() => onTest(target)}
                onSwitch={(enabled) => onSwitch(target, enabled)}
                onRemove={() => setRemoving(target)}
              />
            ))}
          </ul>
        )}
      </Card>
      {can('system.settings.read') && <DailySummaryPanel targets={targets} />}
      <RecordingStopAlerts />
      {adding && (
        <AddDestinationDialog
          ntfyOffered={!targets || targets.length === 0 || targets.some((t) => t.rules)}
          onClose={() => setAdding(false)}
          onAdded={load.reload}
        />
      )}
      {editing && (
        <DestinationRulesDialog
          target={editing}
          rules={editing.rules}
          onClose={() => {
            setEditing(null);
            load.reload();
          }}
          onSaved={load.reload}
        />
      )}
      {removing && (
        <ConfirmDialog
          danger
          title={`Remove ${removing.name}?`}
          confirm="Remove destination"
          onClose={() => setRemoving(null)}
          onConfirm={async () => {
            await api.deleteNotificationTarget(removing.id);
            toast('Destination removed');
            load.reload();
          }}
        >
          {removeText(removing)}
        </ConfirmDialog>
      )}
    </>
  );
}

function removeText(target: NotificationTarget): string {
  if (target.kind === 'cloud') {
    return 'The recorder stops sending notifications to phones and browsers through Torvena. You can turn them on again under Remote access.';
  }
  const secret = target.kind === 'webhook' ? ' and any signing secret' : target.kind === 'ntfy' ? ' and any access token' : '';
  return `The recorder stops sending notifications to this destination and deletes its address${secret}. To use it again you will have to add it again.`;
}
