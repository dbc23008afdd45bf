// Makes or edits a camera tour: its name, its pace, and what it steps through.
import { useState } from 'preact/hooks';
import { ArrowDown, ArrowUp, Plus, X } from 'lucide-preact';
import { Button, ErrorNotice, Field, IconButton, Modal, Notice, Segmented, useToast } from '../../kit';
import { DWELL_DEFAULT_S, DWELL_MAX_S, DWELL_MIN_S, type CameraTour, type SavedView, type TourMode } from '../../common/live/views/model';
import { NameInput } from './NameInput';

export interface TourDialogProps {
  tour: CameraTour | null;
  views: SavedView[];
  /** Resolves once the recorder kept the tour. */
  onSave: (tour: Omit<CameraTour, 'id'> & { id?: string }) => Promise<unknown>;
  onClose: () => void;
}

/** The seconds field as a valid dwell, or null. */
export function readSeconds(text: string): number | null {
  if (text.trim() === '') return null;
  const n = Number(text);
  return Number.isFinite(n) && n >= DWELL_MIN_S && n <= DWELL_MAX_S ? n : null;
}

const move = (list: string[], from: number, to: number) => {
  const next = [...list];
  const [id] = next.splice(from, 1);
  next.splice(to, 0, id);
  return next;
};

export function TourDialog({ tour, views, onSave, onClose }: TourDialogProps) {
  const toast = useToast();
  const [name, setName] = useState(tour?.name ?? '');
  const [seconds, setSeconds] = useState(String(tour?.dwell_s ?? DWELL_DEFAULT_S));
  const [mode, setMode] = useState<TourMode>(tour?.mode ?? (views.length > 0 ? 'views' : 'cameras'));
  const [steps, setSteps] = useState<string[]>(() => (tour?.views ?? []).filter((id) => views.some((v) => v.id === id)));
  const dwell = readSeconds(seconds);
  const ready = name.trim() !== '' && dwell !== null && (mode === 'cameras' || steps.length >= 2);
  const viewName = (id: string) => views.find((v) => v.id === id)?.name ?? id;

  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);

  const save = async () => {
    if (!ready || dwell === null || saving) return;
    setSaving(true);
    setFailure(null);
    try {
      await onSave({ ...(tour ? { id: tour.id } : {}), name: name.trim(), dwell_s: dwell, mode, views: steps });
    } catch (error) {
      setSaving(false);
      return setFailure({ error });
    }
    toast('Tour saved');
    onClose();
  };

  return (
    <Modal
      title={tour ? 'Edit tour' : 'New tour'}
      onClose={onClose}
      onSubmit={save}
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" disabled={!ready} busy={saving}>
            Save tour
          </Button>
        </>
      }
    >
      <Field label="Name">{(id) => <NameInput id={id} value={name} onChange={setName} autoFocus />}</Field>
      <Field label="Seconds on each step" error={dwell === null ? 'Between 3 and 600 seconds.' : undefined}>
        {(id) => (
          <input id={id} type="number" min={DWELL_MIN_S} max={DWELL_MAX_S} value={seconds} onInput={(e) => setSeconds(e.currentTarget.value)} />
        )}
      </Field>
      <div class="field">
        <span class="field-label">Shows</span>
        <Segmented<TourMode>
          label="What the tour shows"
          value={mode}
          onChange={setMode}
          options={[
            { value: 'views', label: 'Saved views in turn' },
            { value: 'cameras', label: 'Every camera, one at a time' },
          ]}
        />
      </div>
      {mode === 'cameras' ? (
        <p class="field-hint">Cameras that are offline are skipped.</p>
      ) : views.length < 2 ? (
        <Notice>Save at least two views first. Arrange cameras on the Live screen, then choose Views, Save current as view.</Notice>
      ) : (
        <div class="tour-steps">
          <span class="field-label">Steps</span>
          {steps.length === 0 && <p class="field-hint">Add at least two views below.</p>}
          <ol>
            {steps.map((id, i) => (
              <li key={id}>
                <span class="tour-step-n">{i + 1}</span>
                <span class="tour-step-name">{viewName(id)}</span>
                {i > 0 && <IconButton icon={ArrowUp} small label="Move earlier" onClick={() => setSteps(move(steps, i, i - 1))} />}
                {i < steps.length - 1 && <IconButton icon={ArrowDown} small label="Move later" onClick={() => setSteps(move(steps, i, i + 1))} />}
                <IconButton icon={X} small label="Remove step" onClick={() => setSteps(steps.filter((s) => s !== id))} />
              </li>
            ))}
          </ol>
          <div class="tour-add">
            {views
              .filter((v) => !steps.includes(v.id))
              .map((v) => (
                <Button key={v.id} small icon={Plus} onClick={() => setSteps([...steps, v.id])}>
                  {v.name}
                </Button>
              ))}
          </div>
        </div>
      )}
      {failure && <ErrorNotice error={failure.error} />}
    </Modal>
  );
}
