// "Investigation details": renaming an investigation and setting the time it covers.
import { useState } from 'preact/hooks';
import type { Case } from '../core/api';
import { errorMessage } from '../core/errors';
import { useConsoleAccess } from '../core/state';
import { Button, Field, Modal, Notice } from '../kit';
import { NameField } from '../common/investigations/NameField';
import { detailsBody, detailsProblem, localInputValue, type DetailsForm } from './pageRules';

interface Props {
  investigation: Case;
  onSaved: () => void;
  onClose: () => void;
}

export function InvestigationDetailsDialog({ investigation, onSaved, onClose }: Props) {
  const { api } = useConsoleAccess();
  const [form, setForm] = useState<DetailsForm>(() => ({
    title: investigation.title,
    from: localInputValue(investigation.window_start),
    to: localInputValue(investigation.window_end),
  }));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const problem = detailsProblem(form);
  const set = (patch: Partial<DetailsForm>) => setForm((f) => ({ ...f, ...patch }));

  const save = async () => {
    if (busy || problem !== null) return;
    setBusy(true);
    setError(null);
    try {
      await api.patchCase(investigation.id, detailsBody(form));
      onSaved();
      onClose();
    } catch (failure) {
      setError(errorMessage(failure));
      setBusy(false);
    }
  };

  const time = (label: string, key: 'from' | 'to') => (
    <Field label={label}>
      {(id) => (
        <input id={id} type="datetime-local" step={1} value={form[key]} onInput={(e) => set({ [key]: e.currentTarget.value })} />
      )}
    </Field>
  );

  return (
    <Modal
      title="Investigation details"
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" busy={busy} disabled={problem !== null}>
            Save
          </Button>
        </>
      }
    >
      {error && <Notice tone="danger">{error}</Notice>}
      <NameField label="Name" value={form.title} onInput={(title) => set({ title })} />
      {time('Time covered, from', 'from')}
      {time('To', 'to')}
      <p class="field-hint">The player opens at the start of the time covered. Adding footage from outside it widens it.</p>
      {problem !== null && form.title.trim() !== '' && (
        <p class="field-error" role="alert">
          {problem}
        </p>
      )}
    </Modal>
  );
}
