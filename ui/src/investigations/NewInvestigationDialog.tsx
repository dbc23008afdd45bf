// "New investigation": a name and, if wanted, the event it starts from.
import { useState } from 'preact/hooks';
import { errorMessage } from '../core/errors';
import { eventTitle } from '../core/eventTexts';
import { useConsoleAccess, useConsoleCameras, useConsoleEvents } from '../core/state';
import { useNow } from '../core/loaders';
import { Button, Field, Modal, Notice, whenLabel } from '../kit';
import { openInvestigation } from '../core/investigations/openInvestigation';
import { NameField } from '../common/investigations/NameField';

const EVENT_CHOICES = 40;

export function NewInvestigationDialog({ onClose }: { onClose: () => void }) {
  const { api } = useConsoleAccess();
  const { camera } = useConsoleCameras();
  const { events } = useConsoleEvents();
  const now = useNow(60_000);
  const [title, setTitle] = useState('');
  const [eventId, setEventId] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const choices = events.filter((e) => e.category !== 'system').slice(0, EVENT_CHOICES);

  const create = async () => {
    if (busy || title.trim() === '') return;
    setBusy(true);
    setError(null);
    try {
      const made = await api.createCase(eventId ? { title: title.trim(), event_id: eventId } : { title: title.trim() });
      openInvestigation(made.id);
      onClose();
    } catch (failure) {
      setError(errorMessage(failure));
      setBusy(false);
    }
  };

  return (
    <Modal
      title="New investigation"
      onClose={onClose}
      onSubmit={create}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={title.trim() === ''}>
            Create
          </Button>
        </>
      }
    >
      {error && <Notice tone="danger">{error}</Notice>}
      <NameField label="Name" value={title} onInput={setTitle} />
      <Field label="Start from an event" hint="Optional. The event goes into the folder and the player opens two minutes before it.">
        {(id) => (
          <select id={id} value={eventId} onChange={(e) => setEventId(e.currentTarget.value)}>
            <option value="">No event</option>
            {choices.map((e) => (
              <option key={e.id} value={e.id}>
                {eventTitle(e)} · {camera(e.camera_id)?.name ?? 'Removed camera'} · {whenLabel(e.occurred_at_ms, now)}
              </option>
            ))}
          </select>
        )}
      </Field>
    </Modal>
  );
}
